#ifndef __EMSCRIPTEN__  // the browser build has no libav (ReplayVideoWeb.cpp)
#include "app/ReplayVideo.h"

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

#include <algorithm>
#include <vector>

#include "nw/render/Image.h"

namespace nightwick {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct ReplayVideo::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* samples = nullptr;
  AVPacket* packet = nullptr;
  std::vector<float> pending;  // interleaved samples not yet a whole sound frame
  int64_t pictures = 0;
  int64_t soundAt = 0;  // samples written
  bool headerWritten = false;
  bool opened = false;

  ~State() {
    if (format && headerWritten && opened) av_write_trailer(format);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_frame_free(&samples);
    av_packet_free(&packet);
  }

  /// Sends a frame (nullptr flushes) and writes every packet that comes out.
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) {
      error = "cannot encode: " + AvError(rc);
      return false;
    }
    while ((rc = avcodec_receive_packet(codec, packet)) >= 0) {
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0) {
        error = "cannot write: " + AvError(rc);
        return false;
      }
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
      error = "cannot encode: " + AvError(rc);
      return false;
    }
    return true;
  }
};

ReplayVideo::ReplayVideo() : _state(std::make_unique<State>()) {}
ReplayVideo::~ReplayVideo() = default;

int64_t ReplayVideo::Pictures() const {
  return _state->pictures;
}

bool ReplayVideo::Open(const std::filesystem::path& file, int width, int height, int fps,
                       std::string& error) {
  State& s = *_state;
  // The libraries' own notes (encoder versions, timestamp remarks) are no news to a player; errors come
  // back through `error`.
  av_log_set_level(AV_LOG_ERROR);
  const std::string name = file.string();
  int rc = avformat_alloc_output_context2(&s.format, nullptr, "webm", name.c_str());
  if (rc < 0 || !s.format) {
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

  s.video = avcodec_alloc_context3(vp8);
  s.video->width = width;
  s.video->height = height;
  s.video->pix_fmt = AV_PIX_FMT_YUV420P;
  s.video->time_base = AVRational{1, fps};
  s.video->framerate = AVRational{fps, 1};
  s.video->gop_size = fps * 2;
  s.video->bit_rate = 2'000'000;
  av_opt_set(s.video->priv_data, "deadline", "realtime", 0);
  av_opt_set(s.video->priv_data, "cpu-used", "8", 0);
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(s.video, vp8, nullptr)) < 0) {
    error = "cannot start the VP8 encoder: " + AvError(rc);
    return false;
  }

  s.sound = avcodec_alloc_context3(vorbis);
  s.sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
  s.sound->sample_rate = SAMPLE_RATE;
  av_channel_layout_default(&s.sound->ch_layout, CHANNELS);
  s.sound->bit_rate = 128'000;
  s.sound->time_base = AVRational{1, SAMPLE_RATE};
  s.sound->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // the built-in Vorbis encoder, if used
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(s.sound, vorbis, nullptr)) < 0) {
    error = "cannot start the Vorbis encoder: " + AvError(rc);
    return false;
  }

  s.videoStream = avformat_new_stream(s.format, nullptr);
  s.soundStream = avformat_new_stream(s.format, nullptr);
  avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
  avcodec_parameters_from_context(s.soundStream->codecpar, s.sound);
  s.videoStream->time_base = s.video->time_base;
  s.soundStream->time_base = s.sound->time_base;

  if ((rc = avio_open(&s.format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = name + ": cannot write: " + AvError(rc);
    return false;
  }
  if ((rc = avformat_write_header(s.format, nullptr)) < 0) {
    error = "cannot start the WebM file: " + AvError(rc);
    return false;
  }
  s.headerWritten = true;

  s.packet = av_packet_alloc();
  s.picture = av_frame_alloc();
  s.picture->format = AV_PIX_FMT_YUV420P;
  s.picture->width = width;
  s.picture->height = height;
  s.samples = av_frame_alloc();
  s.samples->format = AV_SAMPLE_FMT_FLTP;
  s.samples->sample_rate = SAMPLE_RATE;
  av_channel_layout_copy(&s.samples->ch_layout, &s.sound->ch_layout);
  s.samples->nb_samples = s.sound->frame_size > 0 ? s.sound->frame_size : 1024;
  if (av_frame_get_buffer(s.picture, 0) < 0 || av_frame_get_buffer(s.samples, 0) < 0) {
    error = "out of memory for the encoder's frames";
    return false;
  }
  s.scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                            nullptr, nullptr, nullptr);
  if (!s.scaler) {
    error = "cannot convert pictures for the encoder";
    return false;
  }
  s.opened = true;
  return true;
}

bool ReplayVideo::AddPicture(const nw::Image& image, std::string& error) {
  State& s = *_state;
  if (!s.opened) return false;
  if (image.width != s.video->width || image.height != s.video->height) {
    error = "a picture of another size than the video's";
    return false;
  }
  if (av_frame_make_writable(s.picture) < 0) {
    error = "out of memory for a picture";
    return false;
  }
  const uint8_t* source[1] = {image.bytes.data()};
  const int pitch[1] = {image.width * 3};
  sws_scale(s.scaler, source, pitch, 0, image.height, s.picture->data, s.picture->linesize);
  s.picture->pts = s.pictures++;
  return s.Send(s.video, s.videoStream, s.picture, error);
}

bool ReplayVideo::AddSound(const float* samples, size_t frames, std::string& error) {
  State& s = *_state;
  if (!s.opened) return false;
  s.pending.insert(s.pending.end(), samples, samples + frames * CHANNELS);
  const size_t block = static_cast<size_t>(s.samples->nb_samples);
  size_t used = 0;
  while (s.pending.size() - used >= block * CHANNELS) {
    if (av_frame_make_writable(s.samples) < 0) {
      error = "out of memory for sound";
      return false;
    }
    auto* left = reinterpret_cast<float*>(s.samples->data[0]);
    auto* right = reinterpret_cast<float*>(s.samples->data[1]);
    for (size_t i = 0; i < block; ++i) {
      left[i] = s.pending[used + 2 * i];
      right[i] = s.pending[used + 2 * i + 1];
    }
    used += block * CHANNELS;
    s.samples->pts = s.soundAt;
    s.soundAt += static_cast<int64_t>(block);
    if (!s.Send(s.sound, s.soundStream, s.samples, error)) return false;
  }
  s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(used));
  return true;
}

bool ReplayVideo::Finish(std::string& error) {
  State& s = *_state;
  if (!s.opened) return false;
  // The last part of a sound frame, filled with silence.
  const size_t block = static_cast<size_t>(s.samples->nb_samples) * CHANNELS;
  if (!s.pending.empty()) {
    std::vector<float> rest(block - s.pending.size() % block, 0.0f);
    if (!AddSound(rest.data(), rest.size() / CHANNELS, error)) return false;
  }
  if (!s.Send(s.video, s.videoStream, nullptr, error) || !s.Send(s.sound, s.soundStream, nullptr, error))
    return false;
  int rc = av_write_trailer(s.format);
  s.opened = false;
  if (rc < 0) {
    error = "cannot finish the WebM file: " + AvError(rc);
    return false;
  }
  rc = avio_closep(&s.format->pb);
  if (rc < 0) {
    error = "cannot close the WebM file: " + AvError(rc);
    return false;
  }
  return true;
}

bool ReplayVideo::DecodeSound(const std::filesystem::path& file, double maxSeconds, std::vector<float>& out,
                              std::string& error) {
  out.clear();
  const std::string name = file.string();
  AVFormatContext* format = nullptr;
  int rc = avformat_open_input(&format, name.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = name + ": " + AvError(rc);
    return false;
  }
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
  const size_t most = static_cast<size_t>(maxSeconds * SAMPLE_RATE) * CHANNELS;
  auto drain = [&](AVFrame* in) {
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
  while (out.size() < most && av_read_frame(format, c.packet) >= 0) {
    if (c.packet->stream_index == stream && avcodec_send_packet(c.codec, c.packet) >= 0)
      while (avcodec_receive_frame(c.codec, c.frame) >= 0) drain(c.frame);
    av_packet_unref(c.packet);
  }
  avcodec_send_packet(c.codec, nullptr);
  while (avcodec_receive_frame(c.codec, c.frame) >= 0) drain(c.frame);
  drain(nullptr);
  if (out.size() > most) out.resize(most);
  return true;
}

}  // namespace nightwick
#endif
