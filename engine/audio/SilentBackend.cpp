/*
 * Implements the audio backend as no-ops, so a game without sound runs the same calls.
 * CreateSource gives -1 and the reason passed in shows up only in Describe.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {
class SilentDevice final : public AudioBackend {
 public:
  explicit SilentDevice(std::string reason) : reason_(std::move(reason)) {}
  bool Silent() const override { return true; }
  std::string Describe() const override { return "silent (" + reason_ + ")"; }
  int CreateSource() override { return -1; }
  void DestroySource(int) override {}
  void Start(int, const ClipRef&, bool, float) override {}
  void Stop(int) override {}
  void SetLoop(int, bool) override {}
  void Apply(int, const SourceParams&) override {}
  // False tells the caller there is no device state to read; both outputs keep their values.
  bool Query(int, bool&, float&) override { return false; }
  void SetListener(Vector3, const Quaternion&, float) override {}

 private:
  std::string reason_;
};
}  // namespace

std::unique_ptr<AudioBackend> SilentBackend(std::string reason) { return std::make_unique<SilentDevice>(std::move(reason)); }

}  // namespace engine
