// The video module (nightwick-video.so): WebM files (VP8 pictures, Vorbis sound) written through
// libavformat and libavcodec, and sound files decoded through them, for ReplayVideo
// (app/ReplayVideoModule.h). Built as its own shared library so that only `replay export` loads libav.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "app/ReplayVideoModule.h"

namespace nightwick {

namespace {

constexpr int SAMPLE_RATE = ReplayVideoModule::SAMPLE_RATE;
// AddSound splits its input into exactly two planes, left and right, so this has to stay 2.
constexpr int CHANNELS = ReplayVideoModule::CHANNELS;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

/// One WebM file being written.
class LibavEncoder final : public ReplayVideoEncoder {
 public:
  LibavEncoder() = default;
  // The destructor frees the raw libav objects, so a copy would free them twice.
  LibavEncoder(const LibavEncoder&) = delete;
  LibavEncoder& operator=(const LibavEncoder&) = delete;

  // Frees whatever Open got as far as making; the libav free functions accept null. A file
  // abandoned before Finish still gets its trailer, without the frames the encoders hold back.
  // After a successful Finish, _opened is false and pb is null, so neither the trailer nor the
  // close is repeated.
  ~LibavEncoder() override {
    if (_format && _headerWritten && _opened) av_write_trailer(_format);
    if (_format && _format->pb) avio_closep(&_format->pb);
    avformat_free_context(_format);
    avcodec_free_context(&_video);
    avcodec_free_context(&_sound);
    sws_freeContext(_scaler);
    av_frame_free(&_picture);
    av_frame_free(&_samples);
    av_packet_free(&_packet);
  }

  // The encoders are opened before the file is created, so a missing codec leaves no file behind.
  // A failure returns at once and leaves the cleanup to the destructor; _opened stays false, which
  // makes the other methods refuse to work.
  bool Open(const std::string& name, int width, int height, int fps, std::string& error) override {
    // The libraries' own notes (encoder versions, timestamp remarks) are no news to a player; errors
    // come back through `error`.
    av_log_set_level(AV_LOG_ERROR);
    int rc = avformat_alloc_output_context2(&_format, nullptr, "webm", name.c_str());
    if (rc < 0 || !_format) {
      error = "cannot make a WebM file: " + AvError(rc);
      return false;
    }
    const AVCodec* vp8 = avcodec_find_encoder(AV_CODEC_ID_VP8);
    const AVCodec* vorbis = avcodec_find_encoder_by_name("libvorbis");
    if (!vorbis) vorbis = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
    if (!vp8 || !vorbis) {
      error = "this libavcodec has no VP8 or Vorbis encoder";
      return false;
    }

    _video = avcodec_alloc_context3(vp8);
    _video->width = width;
    _video->height = height;
    _video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, so a picture's timestamp is its index: at 30 fps, picture 45 is shown
    // at 45/30 = 1.5 s.
    _video->time_base = AVRational{1, fps};
    _video->framerate = AVRational{fps, 1};
    // At most two seconds between key pictures, which is 60 pictures at 30 fps; players seek to
    // these.
    _video->gop_size = fps * 2;
    _video->bit_rate = 2'000'000;
    // These are libvpx options that favour speed over compression. Their results are ignored, so a
    // VP8 encoder without them still opens.
    av_opt_set(_video->priv_data, "deadline", "realtime", 0);
    av_opt_set(_video->priv_data, "cpu-used", "8", 0);
    // Such a container wants the codec headers once in the stream's parameters instead of in the
    // packets. The flag must be set before avcodec_open2, which produces them.
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(_video, vp8, nullptr)) < 0) {
      error = "cannot start the VP8 encoder: " + AvError(rc);
      return false;
    }

    _sound = avcodec_alloc_context3(vorbis);
    _sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
    _sound->sample_rate = SAMPLE_RATE;
    av_channel_layout_default(&_sound->ch_layout, CHANNELS);
    _sound->bit_rate = 128'000;
    _sound->time_base = AVRational{1, SAMPLE_RATE};
    _sound->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // the built-in Vorbis encoder, if used
    if (_format->oformat->flags & AVFMT_GLOBALHEADER) _sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(_sound, vorbis, nullptr)) < 0) {
      error = "cannot start the Vorbis encoder: " + AvError(rc);
      return false;
    }

    _videoStream = avformat_new_stream(_format, nullptr);
    _soundStream = avformat_new_stream(_format, nullptr);
    // Copied only after avcodec_open2, when the contexts hold the headers that the container has
    // to store.
    avcodec_parameters_from_context(_videoStream->codecpar, _video);
    avcodec_parameters_from_context(_soundStream->codecpar, _sound);
    // Only a request: avformat_write_header may replace it, and WebM counts in milliseconds, so
    // Send rescales the times of each packet.
    _videoStream->time_base = _video->time_base;
    _soundStream->time_base = _sound->time_base;

    if ((rc = avio_open(&_format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0) {
      error = name + ": cannot write: " + AvError(rc);
      return false;
    }
    if ((rc = avformat_write_header(_format, nullptr)) < 0) {
      error = "cannot start the WebM file: " + AvError(rc);
      return false;
    }
    _headerWritten = true;

    _packet = av_packet_alloc();
    _picture = av_frame_alloc();
    _picture->format = AV_PIX_FMT_YUV420P;
    _picture->width = width;
    _picture->height = height;
    _samples = av_frame_alloc();
    _samples->format = AV_SAMPLE_FMT_FLTP;
    _samples->sample_rate = SAMPLE_RATE;
    av_channel_layout_copy(&_samples->ch_layout, &_sound->ch_layout);
    // A frame_size of 0 means the encoder accepts blocks of any length; 1024 is then used.
    _samples->nb_samples = _sound->frame_size > 0 ? _sound->frame_size : 1024;
    if (av_frame_get_buffer(_picture, 0) < 0 || av_frame_get_buffer(_samples, 0) < 0) {
      error = "out of memory for the encoder's frames";
      return false;
    }
    // The size stays the same; only the pixel format changes, from packed RGB to the planar YUV
    // the encoder takes.
    _scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
    if (!_scaler) {
      error = "cannot convert pictures for the encoder";
      return false;
    }
    _opened = true;
    return true;
  }

  bool AddPicture(const uint8_t* rgb, int width, int height, std::string& error) override {
    if (!_opened) return false;
    // The scaler and the frame's buffer were made for one size, so another size would read or
    // write past the pixels.
    if (width != _video->width || height != _video->height) {
      error = "a picture of another size than the video's";
      return false;
    }
    // The encoder may still hold the previous picture's buffer. This call then gives the frame a
    // new one, so pixels not yet encoded are not overwritten.
    if (av_frame_make_writable(_picture) < 0) {
      error = "out of memory for a picture";
      return false;
    }
    const uint8_t* source[1] = {rgb};
    // Rows follow each other without padding: a width of 640 gives 1920 bytes per row.
    const int pitch[1] = {width * 3};
    sws_scale(_scaler, source, pitch, 0, height, _picture->data, _picture->linesize);
    _picture->pts = _pictures++;
    return Send(_video, _videoStream, _picture, error);
  }

  // The encoder takes whole blocks, so samples gather in _pending until a block is full. With a
  // block of 1024, adding 1500 frames to an empty queue sends one block and keeps 476 frames (952
  // floats) for the next call.
  bool AddSound(const float* samples, size_t frames, std::string& error) override {
    if (!_opened) return false;
    _pending.insert(_pending.end(), samples, samples + frames * CHANNELS);
    const size_t block = static_cast<size_t>(_samples->nb_samples);
    // Counts floats, not frames. The sent part is erased once after the loop, which saves shifting
    // the rest for each block.
    size_t used = 0;
    while (_pending.size() - used >= block * CHANNELS) {
      if (av_frame_make_writable(_samples) < 0) {
        error = "out of memory for sound";
        return false;
      }
      auto* left = reinterpret_cast<float*>(_samples->data[0]);
      auto* right = reinterpret_cast<float*>(_samples->data[1]);
      for (size_t i = 0; i < block; ++i) {
        left[i] = _pending[used + 2 * i];
        right[i] = _pending[used + 2 * i + 1];
      }
      used += block * CHANNELS;
      // Sound time counts samples per channel, so with blocks of 1024 the timestamps run 0, 1024,
      // 2048.
      _samples->pts = _soundAt;
      _soundAt += static_cast<int64_t>(block);
      if (!Send(_sound, _soundStream, _samples, error)) return false;
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
  }

  bool Finish(std::string& error) override {
    if (!_opened) return false;
    // The last part of a sound frame, filled with silence.
    const size_t block = static_cast<size_t>(_samples->nb_samples) * CHANNELS;
    if (!_pending.empty()) {
      // Here the block counts floats: with 2048 per block and 952 pending, 1096 zeros (548 frames)
      // fill it exactly. AddSound leaves less than a block pending, so at most one block is added.
      std::vector<float> rest(block - _pending.size() % block, 0.0f);
      if (!AddSound(rest.data(), rest.size() / CHANNELS, error)) return false;
    }
    // Both encoders may hold packets back; a null frame makes them give up the rest, which must be
    // written before the trailer. Neither accepts further frames afterwards.
    if (!Send(_video, _videoStream, nullptr, error) || !Send(_sound, _soundStream, nullptr, error))
      return false;
    int rc = av_write_trailer(_format);
    // Cleared even when the trailer failed, so the destructor does not write it again.
    _opened = false;
    if (rc < 0) {
      error = "cannot finish the WebM file: " + AvError(rc);
      return false;
    }
    rc = avio_closep(&_format->pb);
    if (rc < 0) {
      error = "cannot close the WebM file: " + AvError(rc);
      return false;
    }
    return true;
  }

 private:
  /// Sends a frame (nullptr flushes) and writes every packet that comes out.
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) {
      error = "cannot encode: " + AvError(rc);
      return false;
    }
    // One frame can yield no packet, one or several, so packets are taken until the encoder has
    // none left.
    while ((rc = avcodec_receive_packet(codec, _packet)) >= 0) {
      // Turns encoder ticks into container ticks: picture 45 at 30 fps becomes 1500 in a stream
      // that counts milliseconds.
      av_packet_rescale_ts(_packet, codec->time_base, stream->time_base);
      _packet->stream_index = stream->index;
      // Orders the packets of the two streams by time, holding some back if needed. It takes over
      // the packet's data and leaves _packet blank for the next round.
      rc = av_interleaved_write_frame(_format, _packet);
      if (rc < 0) {
        error = "cannot write: " + AvError(rc);
        return false;
      }
    }
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; both are
    // normal ends.
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
      error = "cannot encode: " + AvError(rc);
      return false;
    }
    return true;
  }

  AVFormatContext* _format = nullptr;
  AVCodecContext* _video = nullptr;
  AVCodecContext* _sound = nullptr;
  // Both streams belong to _format and are freed with it.
  AVStream* _videoStream = nullptr;
  AVStream* _soundStream = nullptr;
  SwsContext* _scaler = nullptr;
  AVFrame* _picture = nullptr;
  AVFrame* _samples = nullptr;
  AVPacket* _packet = nullptr;
  std::vector<float> _pending;  // interleaved samples not yet a whole sound frame
  // The timestamp of the next picture.
  int64_t _pictures = 0;
  int64_t _soundAt = 0;  // samples written
  bool _headerWritten = false;
  bool _opened = false;
};

std::unique_ptr<ReplayVideoEncoder> MakeEncoder() {
  return std::make_unique<LibavEncoder>();
}

// Turns the file's best sound stream into interleaved float samples at SAMPLE_RATE, no longer than
// maxSeconds. Packets pass through the decoder, and its frames through `drain` into `out`. At the
// end the decoder is flushed before the resampler, because its last frames still have to pass
// through it. A packet the decoder refuses is skipped and does not end the work.
bool DecodeSound(const std::string& name, double maxSeconds, std::vector<float>& out, std::string& error) {
  out.clear();
  AVFormatContext* format = nullptr;
  int rc = avformat_open_input(&format, name.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = name + ": " + AvError(rc);
    return false;
  }
  // Frees everything on each return from here on. It is set up only after the file is open, as
  // avformat_open_input frees the context itself when it fails.
  struct Closer {
    AVFormatContext*& format;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ~Closer() {
      av_frame_free(&frame);
      av_packet_free(&packet);
      swr_free(&resampler);
      avcodec_free_context(&codec);
      avformat_close_input(&format);
    }
  } c{format};
  const AVCodec* decoder = nullptr;
  // Unreadable stream information is turned into -1, so it meets the same check as a file without
  // sound.
  const int stream = avformat_find_stream_info(format, nullptr) < 0
                         ? -1
                         : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) {
    error = name + ": no sound in it";
    return false;
  }
  c.codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(c.codec, format->streams[stream]->codecpar);
  if ((rc = avcodec_open2(c.codec, decoder, nullptr)) < 0) {
    error = name + ": " + AvError(rc);
    return false;
  }
  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, CHANNELS);
  if (swr_alloc_set_opts2(&c.resampler, &stereo, AV_SAMPLE_FMT_FLT, SAMPLE_RATE, &c.codec->ch_layout,
                          c.codec->sample_fmt, c.codec->sample_rate, 0, nullptr) < 0 ||
      swr_init(c.resampler) < 0) {
    error = name + ": cannot convert its samples";
    return false;
  }
  // The limit counts floats. The cast comes before the multiplication, so it covers whole frames
  // and cannot cut between left and right: at a rate of 48000, 2.5 s would be 120000 frames or
  // 240000 floats.
  const size_t most = static_cast<size_t>(maxSeconds * SAMPLE_RATE) * CHANNELS;
  auto drain = [&](AVFrame* in) {
    // An upper bound that includes samples the resampler still holds. `out` grows by this much, is
    // written in place and is then cut to what came: with room for 1100 frames and 1024 delivered,
    // it ends up 2048 floats longer. A failed conversion adds nothing.
    const int room = swr_get_out_samples(c.resampler, in ? in->nb_samples : 0);
    if (room <= 0) return;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * CHANNELS);
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.data() + at)};
    const int got =
        swr_convert(c.resampler, dst, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                    in ? in->nb_samples : 0);
    out.resize(at + static_cast<size_t>(std::max(got, 0)) * CHANNELS);
  };
  // The limit is tested between packets, so the last one may overshoot it; the excess is cut off
  // at the end.
  while (out.size() < most && av_read_frame(format, c.packet) >= 0) {
    if (c.packet->stream_index == stream && avcodec_send_packet(c.codec, c.packet) >= 0)
      while (avcodec_receive_frame(c.codec, c.frame) >= 0) drain(c.frame);
    // Releases the packet's data before the next read, also for packets of other streams.
    av_packet_unref(c.packet);
  }
  // A null packet tells the decoder that the input has ended, so it hands out the frames it kept.
  avcodec_send_packet(c.codec, nullptr);
  while (avcodec_receive_frame(c.codec, c.frame) >= 0) drain(c.frame);
  // Fetches the tail that the resampler holds back while it waits for more input.
  drain(nullptr);
  if (out.size() > most) out.resize(most);
  return true;
}

}  // namespace

}  // namespace nightwick

// C linkage and default visibility give the library one plain exported name to look up. The table
// is static, so the caller must not free it, and the pointer holds only while the library stays
// loaded.
extern "C" __attribute__((visibility("default"))) const nightwick::ReplayVideoModule*
nightwick_video_module() {
  static const nightwick::ReplayVideoModule table{nightwick::ReplayVideoModule::VERSION,
                                                  &nightwick::MakeEncoder, &nightwick::DecodeSound};
  return &table;
}
