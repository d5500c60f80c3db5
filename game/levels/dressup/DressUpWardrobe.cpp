// The wardrobe: a category's list and its panels, wearing garments and buttons, the preset
// colours, and the items locked behind a reward video.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameListIconMediator.h"
#include "game/framework/ListMediator.h"
#include "game/levels/dressup/DressUpMediator.h"
#include "game/levels/dressup/DressUpTables.h"

namespace {

using namespace dressup;

constexpr const char* OpenSound = "jump.mp3";
constexpr const char* WearSound = "liftbutton.mp3";
constexpr const char* ButtonsLayer = "kouzi_dressup";
constexpr const char* NoButtons = "touming.png";
constexpr const char* BaoZhenLayers[] = {"baozhen_1dressup", "baozhen_2dressup", "baozhen_3dressup"};
constexpr int ListSlideTag = 99;
constexpr int PaletteSlideTag = 999;
constexpr float PanelSlideSeconds = 0.2f;
constexpr float SlideBackDelay = 0.02f;
constexpr float SlideBackSeconds = 0.5f;
constexpr float IconPressedScale = 1.2f;
constexpr float IconPressSeconds = 0.2f;
constexpr float ButtonsFlightSeconds = 0.5f;
constexpr int ButtonsFlightZ = 3;
constexpr int BadgeZ = 4;

// A position is locked while it is listed and its flag is not set. A position past the end of the
// flags counts as not unlocked, so a short or empty flag list leaves the listed items locked.
bool isLocked(const std::vector<int>& positions, const std::vector<bool>& unlocked, int position) {
  const bool listed = std::find(positions.begin(), positions.end(), position) != positions.end();
  const bool free = position >= 0 && position < int(unlocked.size()) && unlocked[position];
  return listed && !free;
}

float panelWidth(eng::Node* panel) { return panel->getBoundingBox().size.width; }

}  // namespace

// True while the strip's table is scrolling by animation or the list panel is sliding.
// initListContent refuses to build during that time, so a strip is not swapped in mid-movement.
bool DressUpMediator::judgeListMove() const {
  eng::Node* area = _listArea.get();
  auto* strip = dynamic_cast<ListMediator*>(area ? area->getChildByTag(StripTag) : nullptr);
  eng::TableView* table = strip ? strip->getTableView() : nullptr;
  if (table && (table->isAnimatingOffset() || table->getContainer()->getNumberOfRunningActions() > 0)) return true;
  eng::Node* panel = _listPanel.get();
  return panel && panel->getNumberOfRunningActions() > 0;
}

// Builds one icon per item, puts them in a new strip and swaps that strip in through
// placeNewStrip, which also moves the panels. An unknown category, a missing list area or a list
// in motion leaves everything as it was.
void DressUpMediator::initListContent(int category) {
  const CategoryEntry* entry = findCategory(category);
  eng::Node* area = _listArea.get();
  if (!entry || !area || judgeListMove()) return;
  GameData* data = GameData::getInstance();
  // Emptied only after the guard, so a refused call keeps the cells of the list still showing.
  // Cells are then appended in position order, which lets listRewardIconRefresh use a position as
  // the index.
  data->_dressUpCells.clear();
  data->_dressUpBadges.clear();

  GameSoundManager::getInstance()->playEffect(OpenSound);
  _curListType = category;
  _isPatternCategory = category == Patterns;
  _listCategory = category;

  // A badge only while a video can actually be shown for it.
  const bool videoReady = ADManager::getCacheRewardState();
  std::vector<ListIconMediator*> icons;
  for (int position = 0; position < entry->itemCount; ++position) {
    const bool first = position == 0 && entry->firstPicture;
    // Buttons use the position itself as their number because position 0 is the x.png entry:
    // position 3 shows _kouzi3_dressup.png. In the other categories position 0 is already item 1,
    // so position 3 of the tops shows _shangyi4_dressup.png.
    const std::string name =
        first ? entry->firstPicture : numbered(entry->listPicture, category == Buttons ? position : position + 1);
    eng::Sprite* sprite = eng::Sprite::create(name);
    sprite->setName(name);
    bool locked = false;
    if (category == Dresses) locked = isLocked(_dressLockPositions, data->_dressUpRewardA, position);
    if (category == Buttons) locked = isLocked(_buttonLockPositions, data->_dressUpRewardB, position);
    GameListIconMediator* icon =
        GameListIconMediator::initSprite(position, sprite, locked && videoReady ? ListIconMediator::RewardBadge : "", "", "");
    icon->setparentNode(this);
    icons.push_back(icon);
    data->_dressUpCells.emplace_back(icon);
  }

  ListMediator* strip = ListMediator::create();
  const eng::Size size = area->getContentSize();
  strip->setListView(icons, true, size, entry->dropEnabled);
  _isSlidePending = true;
  strip->runSlideEnd(eng::Vec2(0, size.height));
  // The callback looks the strip up again by tag instead of holding the pointer, since the strip
  // may have been replaced or removed during the delay. Clearing the pending flag makes the slide
  // back start once.
  runAction(eng::Sequence::create(eng::DelayTime::create(SlideBackDelay), eng::CallFunc::create([this] {
                                    if (!_isSlidePending) return;
                                    _isSlidePending = false;
                                    eng::Node* place = _listArea.get();
                                    auto* shown = dynamic_cast<ListMediator*>(place ? place->getChildByTag(StripTag) : nullptr);
                                    if (shown) shown->runEndSlideStart();
                                  }),
                                  eng::DelayTime::create(SlideBackSeconds)));
  // At once, not after the slide: the slide back must find this strip in place.
  placeNewStrip(strip);
}

// The old strip must go first: both carry StripTag, and removeStrip also resets _listStrip, which
// would wipe the new strip's entry if it ran later.
void DressUpMediator::placeNewStrip(ListMediator* strip) {
  removeStrip();
  if (eng::Node* area = _listArea.get()) area->addChild(strip, 0, StripTag);
  _listStrip = strip;
  jiaziMoveIn();
}

void DressUpMediator::releaseHeldIcon() {
  // The recovery call runs while listTouchingNode and the frame map are still filled; both are
  // emptied only afterwards.
  if (GameOther::listTouchingNode) GameListIconMediator::setSpriteRecoverTexture(nullptr);
  GameOther::listTouchingNode.reset();
  GameOther::listSpriteFrameMap.clear();
}

void DressUpMediator::removeStrip() {
  eng::Node* area = _listArea.get();
  eng::Node* old = area ? area->getChildByTag(StripTag) : nullptr;
  if (!old && !_listStrip) return;
  // Nothing of the strip stays held once it goes: no picture under the finger, no recorded frame.
  dropPatternIcon();
  releaseHeldIcon();
  if (old) old->removeFromParent();
  _listStrip.reset();
}

// Shows the panel and moves it left by half its width; slidePanelOut moves it right by the same
// amount. The moves are relative, so a width of 300 gives 150 each way, and two slides in the same
// direction would leave the panel displaced. Callers therefore check visibility first.
void DressUpMediator::slidePanelIn(eng::Node* panel, int actionTag) {
  panel->setVisible(true);
  eng::Action* slide = panel->runAction(eng::MoveBy::create(PanelSlideSeconds, eng::Vec2(-panelWidth(panel) * 0.5f, 0)));
  slide->setTag(actionTag);
}

// The strip is removed after the travel and before the panel hides, so the list stays filled while
// it slides away. The weak reference covers a level that is gone by then.
void DressUpMediator::slidePanelOut(eng::Node* panel, int actionTag, bool removeStripAfter) {
  eng::WeakRef<DressUpMediator> self(this);
  eng::Action* slide = panel->runAction(eng::Sequence::create(
      eng::MoveBy::create(PanelSlideSeconds, eng::Vec2(panelWidth(panel) * 0.5f, 0)),
      eng::CallFunc::create([self, removeStripAfter] {
        if (DressUpMediator* level = self.get(); level && removeStripAfter) level->removeStrip();
      }),
      eng::Hide::create()));
  slide->setTag(actionTag);
}

void DressUpMediator::jiaziMoveIn() {
  eng::Node* target = getClickTargetNode();
  // touchCategory makes the button the click target before it calls initListContent, so its tag is
  // the category being opened. Without a target the category is 0, which counts as one that has
  // colours.
  const int category = target ? target->getTag() : 0;
  const bool noColours = category == Patterns || category == Buttons;
  eng::Node* list = _listPanel.get();
  eng::Node* palette = _palettePanel.get();
  // With the panels already up, patterns and buttons only send the palette away and the list
  // stays. In the other cases each needed panel slides in only if it is hidden, so one already in
  // place is not shifted again.
  if (_isPanelsShown && noColours) {
    if (palette && palette->isVisible()) slidePanelOut(palette, ListSlideTag, false);
  } else {
    _isPanelsShown = true;
    if (list && !list->isVisible()) slidePanelIn(list, ListSlideTag);
    if (!noColours && palette && !palette->isVisible()) slidePanelIn(palette, PaletteSlideTag);
  }
  JingYa();
}

// Returns true when the list panel was showing, even if a slide is already under way, and false
// when there was nothing to close. The strip is removed at the end of the list's slide.
bool DressUpMediator::jiaziMoveOut(eng::Touch* touch) {
  eng::Node* list = _listPanel.get();
  if (!_isPanelsShown || !list || !list->isVisible()) {
    MouthZhengChang();
    return false;
  }
  if (touch) {
    forEachCategory([](eng::Node* node, bool chosen) { node->setVisible(!chosen); });
  }
  // Slides of the list in either direction carry this tag. Starting another relative move on top
  // would add to the travel and lose the panel's resting place.
  if (list->getActionByTag(ListSlideTag)) return true;
  _isPanelsShown = false;
  slidePanelOut(list, ListSlideTag, true);
  eng::Node* palette = _palettePanel.get();
  if (palette && palette->isVisible()) slidePanelOut(palette, PaletteSlideTag, false);
  if (touch) MouthZhengChang();
  return true;
}

void DressUpMediator::onTouchListBegan(eng::Sprite* picture, eng::Touch*, int) {
  if (picture) {
    picture->stopAllActions();
    // Back to full size before growing, so quick repeated presses start from the same scale and do
    // not build on a half-finished one.
    picture->setScale(1);
    picture->runAction(eng::ScaleTo::create(IconPressSeconds, IconPressedScale));
  }
  // A press on the list ends any colour drag, so later moves no longer shift the palette's
  // pointer.
  _isPointerDrag = false;
}

void DressUpMediator::onListClick(eng::Sprite* picture, int position) {
  GaoXing();
  eng::Node* icon = picture ? picture->getParent() : nullptr;
  // The badge on the cell decides, not the saved flag: a tap on a badged item unlocks it and wears
  // nothing, and a further tap then wears it.
  if (eng::Node* badge = icon ? icon->getChildByTag(ListIconMediator::RewardBadgeTag) : nullptr) {
    unlockItem(badge, position);
    return;
  }
  wearItem(picture, position);
}

// Only the tapped item is unlocked, so only its badge goes; the others stay locked.
void DressUpMediator::unlockItem(eng::Node* badge, int position) {
  auto& badges = GameData::getInstance()->_dressUpBadges;
  // Erasing the list entry and leaving the parent can each give up a reference, so this one keeps
  // the badge alive until the method returns.
  const eng::RefPtr<eng::Node> keep(badge);
  badges.erase(std::remove_if(badges.begin(), badges.end(),
                              [badge](const eng::RefPtr<eng::Sprite>& held) { return held.get() == badge; }),
               badges.end());
  badge->removeFromParent();
  GameData* data = GameData::getInstance();
  auto unlock = [position](std::vector<bool>& flags) {
    if (position >= 0 && position < int(flags.size())) flags[position] = true;
  };
  const auto listed = [position](const std::vector<int>& positions) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
  };
  if (_curListType == Dresses && listed(_dressLockPositions)) unlock(data->_dressUpRewardA);
  if (_curListType == Buttons && listed(_buttonLockPositions)) unlock(data->_dressUpRewardB);
  ADManager::showRewardInterstial();
}

void DressUpMediator::wearItem(eng::Sprite* picture, int position) {
  if (eng::Sprite* icon = getDropIcon(); icon && icon->getName().find("huawen") != std::string::npos) {
    dropPatternIcon();
  }
  const CategoryEntry* entry = findCategory(_curListType);
  if (!entry) return;
  const int number = position + 1;
  // Sends each layer of a garment through dressUp in table order with one item number, so its
  // shadow, base and colour pictures belong to the same item.
  auto wear = [this, picture](const CategoryEntry& category, int item) {
    for (int i = 0; i < category.layerCount; ++i) {
      const WornLayer& layer = category.layers[i];
      dressUp(picture, layer.layer, layer.picture, item, layer.colourKind, true);
    }
  };
  switch (entry->tag) {
    case Tops:
      // Both flags are true after a dress, whose layers replaced top and bottom. Tapping the top
      // at position 2 then first puts on bottom 1, which hides the dress layers, and next top 3.
      // The tapped garment goes last so that it ends as the colour target. Clearing one flag is
      // enough, because the test needs both.
      if (_isTopSlotEmpty && _isBottomSlotEmpty) {
        wear(*findCategory(Bottoms), 1);
        _isBottomSlotEmpty = false;
      }
      wear(*entry, number);
      break;
    case Bottoms:
      if (_isTopSlotEmpty && _isBottomSlotEmpty) {
        wear(*findCategory(Tops), 1);
        _isTopSlotEmpty = false;
      }
      wear(*entry, number);
      break;
    case Dresses:
      wear(*entry, number);
      _isTopSlotEmpty = true;
      _isBottomSlotEmpty = true;
      break;
    case BaoZhen:
      wear(*entry, number);
      break;
    case Buttons:
      // Taking the buttons off swaps the layer's picture and keeps the layer visible. It bypasses
      // dressUp, so nothing flies and the last garment stays the same.
      if (position == 0) {
        if (eng::Sprite* buttons = layerSprite(ButtonsLayer)) {
          buttons->setVisible(true);
          buttons->setTexture(NoButtons);
          buttons->setColor(eng::Color3B::white());
          buttons->setOpacity(255);
        }
      } else {
        dressUp(picture, ButtonsLayer, entry->layers[0].picture, position, 0, true);
      }
      break;
    // Patterns end here: their entry has no worn layers, so a tap on one changes no garment.
    default:
      break;
  }
}

// Puts one picture on one layer of the girl. Buttons fly in and change the layer on landing; other
// garments change at once, clear what they conflict with and take their preset colour. A missing
// layer is logged and nothing is worn.
void DressUpMediator::dressUp(eng::Sprite* listPicture, const std::string& layerName, const char* format,
                              int number, int colourKind, bool playSound) {
  if (playSound) GameSoundManager::getInstance()->playEffect(WearSound);
  eng::Sprite* layer = layerSprite(layerName);
  if (!layer) {
    eng::log("DressUpMediator: the girl has no layer \"%s\"", layerName.c_str());
    return;
  }
  // Set for buttons too. applyPickedColour sees the kouzi name and falls back to _colourTarget,
  // which the buttons branch leaves alone, so a colour picked after buttons still reaches the
  // garment.
  _lastGarment = layer;
  dressUpLastGarment = layer;
  const std::string picture = numbered(format, number);
  eng::Node* body = layer->getParent();

  if (layerName == ButtonsLayer) {
    eng::Sprite* flying = eng::Sprite::create(picture);
    ListMediator* strip = getListStrip();
    eng::TableView* table = strip ? strip->getTableView() : nullptr;
    const eng::Touch* last = table ? table->getLastTouch() : nullptr;
    // They fly from the finger: its window point taken into the girl's space.
    flying->setPosition(last ? body->convertToNodeSpace(last->getLocation()) : layer->getPosition());
    flying->setScale(0);
    body->addChild(flying, ButtonsFlightZ);
    GameOther::changeGRAYNodeToWhite(listPicture);
    // The flight lasts half a second, in which the level, the layer or the flying sprite may go,
    // so the callback holds them weakly.
    eng::WeakRef<DressUpMediator> self(this);
    eng::WeakRef<eng::Sprite> worn(layer);
    eng::WeakRef<eng::Sprite> flyer(flying);
    flying->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(ButtonsFlightSeconds, 1.0f),
                           eng::MoveTo::create(ButtonsFlightSeconds, layer->getPosition())),
        eng::CallFunc::create([self, worn, flyer, picture] {
          eng::Sprite* buttons = worn.get();
          // Removed before the check, so the flying copy does not linger when the layer or the
          // level is gone.
          if (eng::Sprite* sprite = flyer.get()) sprite->removeFromParent();
          DressUpMediator* level = self.get();
          if (!buttons || !level) return;
          buttons->setVisible(true);
          buttons->setTexture(picture);
          buttons->setColor(eng::Color3B::white());
          buttons->setOpacity(255);
          const eng::Vec2 world = buttons->getParent()->convertToWorldSpace(buttons->getPosition());
          level->yanhuaParticleEffect(level, level->convertToNodeSpace(world));
        })));
    return;
  }

  // The baozhen layers leave the garment picture and colour target as they were. After a top, a
  // baozhen and then buttons, a picked colour goes to the top.
  if (std::find(std::begin(BaoZhenLayers), std::end(BaoZhenLayers), layerName) == std::end(BaoZhenLayers)) {
    _curGarmentPicture = picture;
    _colourTarget = layer;
  }
  layer->setVisible(true);
  layer->setTexture(picture);
  // A tint or opacity from the palette belongs to the layer, not its picture, and would carry over
  // to the new garment without this reset.
  layer->setColor(eng::Color3B::white());
  layer->setOpacity(255);
  // The order matters: a rule may hide the very layer just worn, as liantiyi_3dressup does, and
  // initDataType then shows it again in its preset colour. Layers of kind 0 get no preset and stay
  // white.
  clearHuaWen(layerName);
  initDataType(colourKind, number);
  GameOther::changeGRAYNodeToWhite(listPicture);
  const eng::Vec2 world = body->convertToWorldSpace(layer->getPosition());
  yanhuaParticleEffect(this, convertToNodeSpace(world));
  // The next pattern starts a clip of its own on this garment.
  _patternClip.reset();
  _stencil.reset();
}

// Applies the first rule that names the layer and stops. Layers in no rule, such as
// liantiyi_1dressup, clear nothing, so a dress does its clearing when its colour layer is put on.
// Unused array places are null and skipped.
void DressUpMediator::clearHuaWen(const std::string& layerName) {
  for (const ClearRule& rule : ClearRules) {
    const bool matches = std::find_if(std::begin(rule.layers), std::end(rule.layers), [&](const char* name) {
                           return name && layerName == name;
                         }) != std::end(rule.layers);
    if (!matches) continue;
    for (const char* hidden : rule.hidden) {
      if (eng::Node* node = hidden ? getBodyChild(hidden) : nullptr) node->setVisible(false);
    }
    for (const char* holder : rule.holders) {
      if (eng::Node* node = holder ? getBodyChild(holder) : nullptr) node->removeAllChildren();
    }
    if (rule.forgetsClip) {
      _patternClip.reset();
      _stencil.reset();
    }
    return;
  }
}

void DressUpMediator::initDataType(int colourKind, int number) {
  // Kinds and numbers count from 1, the tables from 0: kind 3 with number 2 gives
  // liantiyi_3dressup the colour 255, 183, 0. Kind 0 means no preset and returns here.
  if (colourKind < 1 || colourKind > int(std::size(ColourLayers)) || number < 1 || number > PresetItems) return;
  eng::Node* layer = getBodyChild(ColourLayers[colourKind - 1]);
  if (!layer) return;
  layer->setColor(PresetColours[colourKind - 1][number - 1]);
  layer->setVisible(true);
}

// Adds the missing badges to an open dress or button list, for instance one built while no video
// was ready. Other categories have no locked items and are left alone.
void DressUpMediator::listRewardIconRefresh() {
  if (!isRunning() || !_listPanel) return;
  GameData* data = GameData::getInstance();
  const std::vector<int>* positions = nullptr;
  const std::vector<bool>* unlocked = nullptr;
  if (_curListType == Dresses) {
    positions = &_dressLockPositions;
    unlocked = &data->_dressUpRewardA;
  } else if (_curListType == Buttons) {
    positions = &_buttonLockPositions;
    unlocked = &data->_dressUpRewardB;
  }
  if (!positions) return;
  for (int position : *positions) {
    // Stopping here relies on positions in ascending order: once one lies past the cells, the
    // later ones do too.
    if (position >= int(data->_dressUpCells.size())) break;
    eng::Node* cell = data->_dressUpCells[position].get();
    // A cell that has its badge already is passed over; the next locked one may still lack one.
    if (!cell || cell->getChildByTag(ListIconMediator::RewardBadgeTag)) continue;
    if (position < int(unlocked->size()) && (*unlocked)[position]) continue;
    eng::Node* picture = cell->getChildByTag(ListIconMediator::PictureTag);
    eng::Sprite* badge = eng::Sprite::create(ListIconMediator::RewardBadge);
    badge->setAnchorPoint({0.5f, 0.5f});
    badge->setPosition(picture ? picture->getPosition() : eng::Vec2());
    cell->addChild(badge, BadgeZ, ListIconMediator::RewardBadgeTag);
    // Recorded like this so that unlockItem can find and drop the entry when the item is tapped.
    data->_dressUpBadges.emplace_back(badge);
  }
}
