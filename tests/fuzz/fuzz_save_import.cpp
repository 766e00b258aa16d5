// The save tool's import: any text as the save document. What is accepted shows as a document that is
// accepted again and shows the same.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "data/ValueEncryptManager.h"
#include "nw/core/Log.h"
#include "nw/prefs/PreferenceStore.h"
#include "tools/SaveTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using nightwick::SaveTool;
  nw::Log::SetEnabled(false);
  static nightwick::ValueEncryptManager keys = [] {
    nightwick::ValueEncryptManager k;
    k.SetEncryptionKey("fuzzing key");
    return k;
  }();
  nlohmann::json doc;
  std::string error;
  if (!SaveTool::ParseDocument(FuzzText(data, size), doc, error)) return 0;
  nw::PreferenceStore store;
  if (!SaveTool::Apply(doc, store, keys, error)) {
    FuzzCheck(store.Entries().empty(), "a refused document changes nothing");
    return 0;
  }
  std::vector<std::string> problems;
  const nlohmann::ordered_json shown = SaveTool::Describe(store, keys, problems);
  FuzzCheck(problems.empty(), "an imported save shows without problems");
  nw::PreferenceStore again;
  FuzzCheck(SaveTool::Apply(nlohmann::json::parse(shown.dump()), again, keys, error), "what shows imports");
  FuzzCheck(SaveTool::Describe(again, keys, problems) == shown, "and shows the same");
  return 0;
}
