#pragma once
// One on/off control (a key, a mouse or gamepad button, a virtual button) with
// the edges of the current frame. Set() may be called any number of times
// between frames; Commit() turns what happened into this frame's view, so a
// press and release between two frames still reads as "went down".
namespace engine {

struct DigitalState {
  bool device = false;   // held by the device
  bool virt = false;     // held by a virtual (touch or scripted) source
  bool held = false;     // this frame's view
  bool down = false;     // went down this frame
  bool up = false;       // went up this frame
  bool downLatch = false;
  bool upLatch = false;

  bool Raw() const { return device || virt; }
  void SetDevice(bool h) { Change(h, virt); }
  void SetVirtual(bool h) { Change(device, h); }
  void Commit() {
    bool now = Raw();
    down = downLatch || (now && !held);
    up = upLatch || (!now && held);
    held = now;
    downLatch = upLatch = false;
  }

 private:
  void Change(bool newDevice, bool newVirt) {
    bool before = Raw();
    device = newDevice;
    virt = newVirt;
    bool after = Raw();
    if (after && !before) downLatch = true;
    if (!after && before) upLatch = true;
  }
};

}  // namespace engine
