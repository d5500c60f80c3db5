// Hears everything the game does that a play script prints: engine log lines, outgoing
// phone-layer calls, sounds, scene switches and host rebuilds; each becomes an event line.
#pragma once

namespace eng {
class RecordingAudio;
}

namespace automation {

class EventLog;

class EventTap {
 public:
  // `audio` may be null (no sound events). Listens until destroyed.
  EventTap(EventLog& log, eng::RecordingAudio* audio);
  ~EventTap();
  EventTap(const EventTap&) = delete;
  EventTap& operator=(const EventTap&) = delete;

 private:
  eng::RecordingAudio* _audio;
  int _logListener = 0;
  int _bridgeListener = 0;
  int _sceneListener = 0;
};

}  // namespace automation
