// The bag at the machine: packing an item, printing its label, and the machine's display.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/supermarket/DaMa.h"
#include "game/levels/supermarket/DaMaNames.h"

using namespace damadetail;

namespace {

// The bag waits off screen while the machine takes the item, then slides under the printer.
constexpr float BagStartX = 1000;
constexpr float BagWaitSeconds = 1.5f;
constexpr float BagSlideSeconds = 0.5f;
const eng::Vec2 BagAtMachine(542.63f, 473.16f);

// biaoqian (label), biaoqiandonghua (the label's printing animation).
constexpr const char* BagLabel = "biaoqian3_damaji";
constexpr const char* PrintAnimation = "biaoqiandonghua";
constexpr const char* PrintFrames[] = {"biaoqian1_damaji", "biaoqian2_damaji", "biaoqian3_damaji"};
enum PrintFrame { FirstFrame, SecondFrame, PrintedLabel };
const eng::Vec2 PrintedLabelRest(384, 573.5f);

// The label comes out in three steps, hangs at the printer a moment and flies onto the bag.
constexpr float PrintWaitSeconds = 3.0f;
constexpr float PrintFrameSeconds = 0.2f;
constexpr float PrintHangSeconds = 1.0f;
constexpr float LabelFlightSeconds = 0.5f;
constexpr float BounceSeconds = 0.2f;
constexpr float BounceScale = 1.2f;
constexpr const char* PrintSound = "dama.mp3";

// xianshiqi (display): its five places and what each shows when it reads zero.
struct DisplayZero {
  const char* place;
  const char* picture;
};
constexpr const char* DisplayZeroDigit = "10_xianshiqi_damaji.png";
constexpr DisplayZero DisplayZeros[] = {
    {"xianshiqishuz_shi", DisplayZeroDigit}, {"xianshiqishuz_ge", DisplayZeroDigit},
    {"xianshiqishuz_00", DisplayZeroDigit},  {"xianshiqishuz_01", DisplayZeroDigit},
    {"xianshiqishuz_dian", "dian_xianshiqi_damaji.png"},
};

void showNode(eng::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

}  // namespace

void DaMa::addWuPin(eng::Sprite* item) {
  eng::Sprite* bag = getBag();
  if (!bag || !item) return;
  bag->setPositionX(BagStartX);
  bag->setVisible(true);
  showNode(bag->getChildByName(BagFront), true);

  const int goodsId = item->getTag();
  if (const char* category = categoryOf(item->getName())) {
    eng::Node* group = bag->getChildByName(category);
    showNode(group ? group->getChildByTag(goodsId) : nullptr, true);
  } else {
    eng::log("DaMa: goods \"%s\" is no fruit, cake or drink", item->getName().c_str());
  }
  // Every bag comes to the machine, even one without a picture: it still has to be labelled.
  bag->runAction(eng::Sequence::create(eng::DelayTime::create(BagWaitSeconds),
                                       eng::MoveTo::create(BagSlideSeconds, BagAtMachine)));
  GameData::getInstance()->addMoney(getMachineLayout(), goodsId, true);
  addDaMaAction();
}

void DaMa::RemoveWuPin(eng::Sprite* item) {
  eng::Sprite* bag = getBag();
  if (!bag || !item) return;
  const char* category = categoryOf(item->getName());
  eng::Node* group = category ? bag->getChildByName(category) : nullptr;
  showNode(group ? group->getChildByTag(item->getTag()) : nullptr, false);
}

void DaMa::addDaMaAction() {
  _isLevelReady = false;
  eng::Sprite* bag = getBag();
  eng::Node* bagLabel = bag ? bag->getChildByName(BagLabel) : nullptr;
  eng::Node* printer = bag ? bag->getChildByName(PrintAnimation) : nullptr;
  eng::Node* frames[3] = {};
  for (int i = FirstFrame; i <= PrintedLabel; ++i) {
    frames[i] = printer ? printer->getChildByName(PrintFrames[i]) : nullptr;
  }
  if (!bagLabel || !frames[FirstFrame] || !frames[SecondFrame] || !frames[PrintedLabel]) {
    // Without a printer the bag could never be taken: it is ready at once instead.
    eng::log("DaMa: the bag has no label printer");
    _isLevelReady = true;
    return;
  }
  const eng::Vec2 labelSpot = bagLabel->getPosition();
  bagLabel->setVisible(false);
  printer->stopAllActions();
  frames[PrintedLabel]->stopAllActions();
  printer->setVisible(true);

  // The label's flight and the bounce run on the label and the bag, which this level owns.
  auto flyOntoBag = [this, bag, label = frames[PrintedLabel], labelSpot] {
    label->runAction(eng::Sequence::create(
        eng::MoveTo::create(LabelFlightSeconds, labelSpot), eng::CallFunc::create([this, bag] {
          _isLevelReady = true;
          bag->runAction(eng::Sequence::create(eng::ScaleTo::create(BounceSeconds, BounceScale),
                                               eng::ScaleTo::create(BounceSeconds, 1.0f)));
        })));
  };
  printer->runAction(eng::Sequence::create(
      eng::DelayTime::create(PrintWaitSeconds), eng::CallFunc::create([first = frames[FirstFrame]] {
        GameSoundManager::getInstance()->playEffect(PrintSound);
        first->setVisible(true);
      }),
      eng::DelayTime::create(PrintFrameSeconds), eng::CallFunc::create([first = frames[FirstFrame], second = frames[SecondFrame]] {
        first->setVisible(false);
        second->setVisible(true);
      }),
      eng::DelayTime::create(PrintFrameSeconds), eng::CallFunc::create([second = frames[SecondFrame], label = frames[PrintedLabel]] {
        second->setVisible(false);
        label->setVisible(true);
      }),
      eng::DelayTime::create(PrintHangSeconds), eng::CallFunc::create(flyOntoBag)));
}

void DaMa::RemoveDaMaAction() {
  eng::Sprite* bag = getBag();
  if (!bag) return;
  showNode(bag->getChildByName(BagLabel), false);
  eng::Node* printer = bag->getChildByName(PrintAnimation);
  if (!printer) return;
  printer->setVisible(false);
  for (const char* frame : PrintFrames) showNode(printer->getChildByName(frame), false);
  if (eng::Node* label = printer->getChildByName(PrintFrames[PrintedLabel])) {
    label->setPosition(PrintedLabelRest);
  }
}

void DaMa::InitShuZi() {
  eng::Node* machine = getMachineLayout();
  if (!machine || machine->getChildrenCount() == 0 || !findNamed(machine, DisplayZeros[0].place)) return;
  for (const DisplayZero& zero : DisplayZeros) {
    if (auto* place = dynamic_cast<eng::Sprite*>(findNamed(machine, zero.place))) {
      place->setTexture(zero.picture);
    }
  }
}
