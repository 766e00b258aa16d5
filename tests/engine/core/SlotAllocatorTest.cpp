// The one slot allocator behind handles, tweens, draw slots and voices.
#include <gtest/gtest.h>

#include "nw/core/SlotAllocator.h"

TEST(SlotAllocator, ReuseMovesTheGenerationOnAndStaleIdsAreRefused) {
  nw::SlotAllocator slots;
  const nw::SlotId a = slots.Acquire();
  const nw::SlotId b = slots.Acquire();
  EXPECT_NE(a.index, b.index);
  EXPECT_TRUE(slots.IsLive(a));
  ASSERT_TRUE(slots.Release(a));
  EXPECT_FALSE(slots.IsLive(a));

  const nw::SlotId c = slots.Acquire();  // takes a's index back
  // An id is an index plus a generation. The index alone would let an old id pass for the new
  // occupant, so the generation must differ on reuse.
  EXPECT_EQ(c.index, a.index);
  EXPECT_NE(c.generation, a.generation);
  EXPECT_FALSE(slots.IsLive(a)) << "an id of the slot's earlier life must not name the new occupant";
  EXPECT_FALSE(slots.Release(a)) << "a stale release must not free the new occupant";
  EXPECT_TRUE(slots.IsLive(c));
  // The two are b and c; the refused release of a did not lower the count.
  EXPECT_EQ(slots.LiveCount(), 2u);
  EXPECT_EQ(slots.SlotCount(), 2u) << "storage is reused, not grown";
}

TEST(SlotAllocator, EmptyForeignAndDoubleReleasedIdsChangeNothing) {
  nw::SlotAllocator slots;
  const nw::SlotId a = slots.Acquire();
  // It has the right index and the generation the slot will show when free, but a is still live,
  // so it must match nothing.
  const nw::SlotId freed{a.index, a.generation + 1};  // what a's slot reads once released
  const struct {
    const char* what;
    nw::SlotId id;
  } refused[] = {{"empty", {}}, {"index never made", {7, 1}}, {"free generation", freed}};
  for (const auto& r : refused) {
    EXPECT_FALSE(slots.IsLive(r.id)) << r.what;
    EXPECT_FALSE(slots.Release(r.id)) << r.what;
  }
  EXPECT_FALSE(nw::SlotId{});
  EXPECT_TRUE(a);
  EXPECT_EQ(slots.LiveCount(), 1u);
  ASSERT_TRUE(slots.Release(a));
  EXPECT_FALSE(slots.Release(a));
  EXPECT_EQ(slots.LiveCount(), 0u);
  // A freed slot is handed out once, not twice.
  const nw::SlotId x = slots.Acquire(), y = slots.Acquire();
  EXPECT_NE(x.index, y.index);
}
