// The music player (mp3): four tracks in a list, previous and next, pause (which closes the
// player), and the title of the current track scrolling through a window (quyu: area).
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelTwo.h"

namespace {

constexpr float OpenSeconds = 0.5f;
constexpr float LabelSeconds = 0.2f;
constexpr float PressSeconds = 0.2f;
constexpr float PressedScale = 0.8f;
constexpr float ScrollSeconds = 2.5f;
constexpr float TitleThreshold = 0.5f;
constexpr int TitleWindowTag = 200;
constexpr int TitleWindowZ = 0;
constexpr int TitleStripTag = 10;
constexpr int TitleStripZ = 2;
constexpr int OpeningTag = 201;
constexpr eng::Color3B TitleColour{0, 255, 0};
constexpr const char* LevelMusic = "bg_makeup.mp3";

// The list's slots on the line x = 371: above, current, and the two below; and where a label
// leaves the list upwards or waits below it.
constexpr float ListX = 371;
constexpr float SlotAbove = 444;
constexpr float SlotCurrent = 420;
constexpr float SlotBelow1 = 398;
constexpr float SlotBelow2 = 376;
constexpr float OutAbove = 464;
constexpr float WaitBelow = 346;

// One arrangement of the list: what plays, and the height of labels MP3_1 to MP3_4.
struct TrackRow {
  const char* music;
  int current;
  float labelY[4];
  // The label that leaves upwards and comes back from below when the list steps on to this row
  // (0: none, the list jumps straight).
  int sliding;
};
constexpr TrackRow TrackRows[] = {
    {"mp3_4.mp3", 1, {SlotCurrent, SlotBelow1, SlotBelow2, SlotAbove}, 0},
    {"mp3_2.mp3", 2, {SlotAbove, SlotCurrent, SlotBelow1, SlotBelow2}, 4},
    {"mp3_3.mp3", 3, {SlotBelow2, SlotAbove, SlotCurrent, SlotBelow1}, 1},
    {"mp3_1.mp3", 4, {SlotBelow1, SlotBelow2, SlotAbove, SlotCurrent}, 3},
};
constexpr int TrackCount = 4;
// The title picture that scrolls over label n (1 to 4).
constexpr const char* TitlePictures[] = {"MP3_2.png", "MP3_3.png", "MP3_4.png", "MP3_1.png"};

eng::Node* child(eng::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

void showPlayButton(eng::Node* buttons, bool playing) {
  if (eng::Node* pause = child(buttons, "zanting_mp3")) pause->setVisible(playing);
  if (eng::Node* play = child(buttons, "bofang_mp3")) play->setVisible(!playing);
}

}  // namespace

void LevelTwo::AddErJi() {
  eng::Node* player = musicPlayer();
  if (!player) return;
  player->stopAllActions();
  player->setScale(0);
  GameSoundManager::getInstance()->resumeSound();
  showPlayButton(musicButtons(), true);
  if (eng::Node* layer = _musicLayer.get()) layer->setVisible(true);
  eng::WeakRef<LevelTwo> self(this);
  eng::Action* opening = player->runAction(eng::Sequence::create(
      eng::ScaleTo::create(OpenSeconds, 1.0f), eng::CallFunc::create([self] {
        if (LevelTwo* level = self.get()) level->Mp3Move(1);
      })));
  opening->setTag(OpeningTag);
  GameSoundManager::getInstance()->playBgSound(TrackRows[0].music);
  _isPlayerMusic = true;
  GameOther::LayerColor(this);
  _panelOpen = true;
}

void LevelTwo::RemoveErJi() {
  if (eng::Node* player = musicPlayer()) {
    // Closed before it had opened: its title must not start scrolling afterwards.
    player->stopActionByTag(OpeningTag);
    player->runAction(eng::ScaleTo::create(OpenSeconds, 0.0f));
  }
  GameOther::RemoveLayerColor();
  _panelOpen = false;
  _musicClosed = true;
  removeTitleStrip();
  // Whatever the player did to the sound (its track, a pause), the level's music comes back.
  if (_isPlayerMusic) {
    _isPlayerMusic = false;
    GameSoundManager::getInstance()->resumeSound();
    GameSoundManager::getInstance()->playBgSound(LevelMusic);
  }
}

void LevelTwo::removeTitleStrip() {
  if (eng::Sprite* strip = _titleStrip.get()) {
    strip->stopAllActions();
    strip->removeFromParent();
  }
  _titleStrip.reset();
  if (eng::Node* window = child(musicPlayer(), "quyu")) window->setVisible(false);
}

void LevelTwo::musicButton(eng::Node* button) {
  if (!button) return;
  const std::string& name = button->getName();
  GameSoundManager* sound = GameSoundManager::getInstance();
  if (name == "zanting_mp3") {
    sound->pauseSound();
    showPlayButton(musicButtons(), false);
    for (int which : {1, 2}) NanGuo(mouth(which));
    RemoveErJi();
    GameOther::RemoveLayerColor();
  } else if (name == "bofang_mp3") {
    cheerBothAndSadden();
    sound->resumeSound();
    showPlayButton(musicButtons(), true);
  } else if (name == "shang_mp3" || name == "xia_mp3") {
    cheerBothAndSadden();
    sound->resumeSound();
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(PressSeconds, PressedScale),
                                            eng::ScaleTo::create(PressSeconds, 1.0f)));
    showPlayButton(musicButtons(), true);
    if (name == "shang_mp3") {
      previousTrack();
    } else {
      nextTrack();
    }
  }
}

// The list wraps both ways: previous from the first track is the last, next from the last the first.
void LevelTwo::previousTrack() {
  _trackIndex = (_trackIndex + TrackCount - 1) % TrackCount;
  GameSoundManager::getInstance()->playBgSound(TrackRows[_trackIndex].music);
  arrangeTracks(_trackIndex, 0, 0);
}

void LevelTwo::nextTrack() {
  _trackIndex = (_trackIndex + 1) % TrackCount;
  const TrackRow& row = TrackRows[_trackIndex];
  GameSoundManager::getInstance()->playBgSound(row.music);
  if (row.sliding == 0) {
    // Back to the first row: the label that would cross the list travels hidden.
    arrangeTracks(_trackIndex, 0, 3);
  } else {
    arrangeTracks(_trackIndex, LabelSeconds, row.sliding);
  }
}

// Moves the four labels to the row's slots after `delay`; the sliding label first leaves upwards
// and waits below (or, with no delay, travels hidden). When the label bound for the top slot
// arrives, the current label's title starts scrolling.
void LevelTwo::arrangeTracks(int row, float delay, int slidingLabel) {
  const TrackRow& target = TrackRows[row];
  eng::WeakRef<LevelTwo> self(this);
  int topLabel = 0;
  for (int label = 1; label <= TrackCount; ++label) {
    if (target.labelY[label - 1] == SlotAbove) topLabel = label;
  }
  for (int label = 1; label <= TrackCount; ++label) {
    eng::Node* node = trackLabel(label);
    if (!node) continue;
    node->stopAllActions();
    node->setVisible(true);
    const eng::Vec2 slot(ListX, target.labelY[label - 1]);
    std::vector<eng::FiniteTimeAction*> steps;
    if (label == slidingLabel && delay > 0) {
      steps = {eng::MoveTo::create(LabelSeconds, eng::Vec2(ListX, OutAbove)), eng::Hide::create(),
               eng::CallFunc::create([self, label] {
                 LevelTwo* level = self.get();
                 if (eng::Node* n = level ? level->trackLabel(label) : nullptr) n->setPositionY(WaitBelow);
               }),
               eng::Show::create()};
    } else if (label == slidingLabel) {
      node->setVisible(false);
    } else if (delay > 0) {
      steps.push_back(eng::DelayTime::create(delay));
    }
    steps.push_back(eng::MoveTo::create(LabelSeconds, slot));
    if (label == topLabel) {
      const int current = target.current;
      const bool revealHidden = delay == 0 && slidingLabel != 0;
      steps.push_back(eng::CallFunc::create([self, current, revealHidden, slidingLabel] {
        LevelTwo* level = self.get();
        if (!level) return;
        if (revealHidden) {
          if (eng::Node* hidden = level->trackLabel(slidingLabel)) hidden->setVisible(true);
        }
        level->Mp3Move(current);
      }));
    }
    node->runAction(eng::Sequence::create(steps));
  }
}

void LevelTwo::Mp3Move(int label) {
  eng::Node* layer = _musicLayer.get();
  eng::Node* window = child(musicPlayer(), "quyu");
  eng::Node* over = trackLabel(label);
  if (!layer || !window || !over || label < 1 || label > TrackCount) return;
  window->setVisible(true);
  // One window for every title: it stays on the music layer once made.
  eng::ClippingNode* clip = _titleWindow.get();
  if (!clip) {
    clip = eng::ClippingNode::create(window);
    clip->setInverted(false);
    clip->setAlphaThreshold(TitleThreshold);
    clip->setTag(TitleWindowTag);
    layer->addChild(clip, TitleWindowZ);
    _titleWindow = clip;
  }
  if (eng::Sprite* old = _titleStrip.get()) {
    old->stopAllActions();
    old->removeFromParent();
  }
  eng::Sprite* strip = eng::Sprite::create(TitlePictures[label - 1]);
  strip->setPosition(over->getPosition());
  for (int other = 1; other <= TrackCount; ++other) {
    if (eng::Node* node = trackLabel(other)) node->setVisible(other != label);
  }
  strip->setColor(TitleColour);
  const float width = strip->getContentSize().width;
  const eng::Vec2 restart = strip->getPosition() - eng::Vec2(width, 0);
  eng::WeakRef<eng::Sprite> stripRef(strip);
  strip->runAction(eng::RepeatForever::create(eng::Sequence::create(
      eng::MoveBy::create(ScrollSeconds, eng::Vec2(window->getContentSize().width + width, 0)),
      eng::CallFunc::create([stripRef, restart] {
        if (eng::Sprite* s = stripRef.get()) s->setPosition(restart);
      }))));
  clip->addChild(strip, TitleStripZ, TitleStripTag);
  _titleStrip = strip;
}
