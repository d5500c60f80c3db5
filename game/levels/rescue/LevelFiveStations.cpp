// The picnic's stations: the plates that open the making panel with its picture lists, the
// juicer, the sauce jars, the blinking highlights of the ordered parts, and the serving tray.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameListIconMediator.h"
#include "game/framework/ListMediator.h"
#include "game/levels/rescue/LevelFive.h"

using namespace picnic;

namespace {

constexpr const char* Blank = "touming.png";
constexpr const char* FruitStation = "shuiguopanzi";  // shuiguo panzi: fruit plate
constexpr const char* DessertStation = "tianpinpanzi";
constexpr const char* FruitFrame = "shuiguo_zhizuokuang";
constexpr const char* DessertFrame = "tianpinshiwu_zhizuo";
constexpr const char* ListArea = "quyu";  // quyu: area
constexpr int ListTag = 100;
// Tag of the chosen picture in flight; onListClick removes the earlier one by it, so one picture
// flies at a time.
constexpr int FlyingTag = 3;
constexpr int FlyingZ = 3;
// Largest sideways movement of the finger that still counts as a tap on a list icon and not as a
// scroll.
constexpr float TapSlack = 5;
constexpr float PulseSeconds = 0.2f;
constexpr float PulseLow = 0.8f;
constexpr float TickPulseSeconds = 0.1f;
constexpr float SlideSeconds = 0.5f;
constexpr float ListHintDelay = 0.02f;
constexpr float ListHintSeconds = 0.5f;
// The list's opening movement is used above this number, so from four icons on.
constexpr int ListHintMinIcons = 3;
constexpr float IconGrowSeconds = 0.2f;
constexpr float FlySeconds = 0.3f;
constexpr float JuiceGrowSeconds = 0.5f;
constexpr float CupFlySeconds = 1.0f;
constexpr int CupZ = 2;
constexpr float SauceFlySeconds = 0.5f;
constexpr float JarGrowSeconds = 0.5f;
constexpr float BlinkWait = 0.75f;
constexpr float BlinkFade = 0.75f;
constexpr uint8_t BlinkLow = 125;
constexpr float JuicerBlinkFade = 0.5f;
// Lets the blink be stopped by itself, without ending a pulse or another action on the same node.
constexpr int HighlightTag = 5301;
constexpr const char* ListSound = "jump.mp3";
constexpr const char* PlaceSound = "buttonclothes.mp3";
// The tray pieces of the two made parts.
constexpr const char* FruitTraySlot = "shuiguo_zhizuo";
constexpr const char* DessertTraySlot = "tianpinshiwu_zhizuo";
// The panel's six slots, blanked by clear.
constexpr const char* FrameSlots[2][3] = {
    {"panzi_shuiguo_zhizuo", "shuiguopinpan_zhizuo", "shalajiang_shuiguo"},
    {"naiyou_tianpin", "tangguo_tianpin", "shuiguo_tianpin"}};

// The pattern must hold exactly one %d: "shuiguopinpan%d.png" with 7 gives "shuiguopinpan7.png".
// Results longer than 63 characters are cut.
std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Takes twice the given time, down and up, and ends at scale 1 whatever the scale was before.
void pulse(eng::Node* node, float seconds) {
  if (!node) return;
  node->runAction(eng::Sequence::create(eng::ScaleTo::create(seconds, PulseLow), eng::ScaleTo::create(seconds, 1.0f)));
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent gives (0, 0).
eng::Vec2 worldPosition(eng::Node* node) {
  eng::Node* parent = node ? node->getParent() : nullptr;
  return parent ? parent->convertToWorldSpace(node->getPosition()) : eng::Vec2();
}

}  // namespace

// Highlights

void LevelFive::startHighlights() {
  eng::Node* fruit = tableChild(FruitStation);
  eng::Node* dessert = tableChild(DessertStation);
  eng::Node* sauces = tableChild("jiangliaopanzi");
  eng::Node* juicer = tableChild("guozhiji");
  eng::Node* container = juicer ? juicer->getChildByName("guozhiji3") : nullptr;
  // Indexed by Part, so the entries stand in the order fruit, dessert, juice, sauce. A null entry
  // means the station's picture is missing, and that highlight is left out.
  eng::Node* nodes[PartCount] = {fruit ? fruit->getChildByName("shuiguopanzi3") : nullptr,
                                 dessert ? dessert->getChildByName("tianpinpanzi2") : nullptr,
                                 container ? container->getChildByName("shangceng1_2") : nullptr,
                                 sauces ? sauces->getChildByName("jiangliao1_guanka5") : nullptr};
  for (Part part : {Fruit, Dessert, Sauce, Juice}) {
    eng::Node* node = nodes[part];
    if (!_ordered[part] || !node) continue;
    // Removes an earlier blink first, or two fades would work on the same opacity.
    node->stopActionByTag(HighlightTag);
    eng::Action* blink = nullptr;
    // The juicer blinks with its pressed picture laid over the normal one. It therefore starts
    // invisible and swings between 0 and 125, while the other stations dim from 255 to 125 and
    // back.
    if (part == Juice) {
      node->setOpacity(0);
      node->setVisible(true);
      blink = node->runAction(eng::RepeatForever::create(eng::Sequence::create(
          eng::FadeTo::create(JuicerBlinkFade, 0), eng::FadeTo::create(JuicerBlinkFade, BlinkLow))));
    } else {
      blink = node->runAction(eng::RepeatForever::create(eng::Sequence::create(
          eng::DelayTime::create(BlinkWait), eng::FadeTo::create(BlinkFade, BlinkLow),
          eng::FadeTo::create(BlinkFade, 255))));
    }
    blink->setTag(HighlightTag);
    // Remembered so that stopHighlight can find the node again and restore it.
    _highlights[part] = node;
  }
}

// Does nothing for a part that is not blinking, so RandFood can call it for all four parts.
void LevelFive::stopHighlight(Part part) {
  eng::Node* node = _highlights[part].get();
  if (!node) return;
  node->stopActionByTag(HighlightTag);
  // The resting state differs: the juicer's overlay must vanish, the other pictures must be fully
  // visible again.
  node->setOpacity(part == Juice ? 0 : 255);
  _highlights[part].reset();
}

// Touches on the stations

bool LevelFive::touchTick(eng::Touch* touch) {
  eng::Node* tick = panelChild("duihao");  // duihao: tick
  // A hit on the tick is reported as taken even when it is ignored below, so the same touch does
  // not go on to something behind it.
  if (!GameOther::getIsClickNode(tick, touch->getLocation())) return false;
  // Only a panel that is making and standing still takes the tick: a tap while it slides
  // would skip a step of the next part.
  if (!_making || !_panelIdle) return true;
  tick->runAction(eng::Sequence::create(eng::ScaleTo::create(TickPulseSeconds, PulseLow),
                                        eng::DelayTime::create(TickPulseSeconds),
                                        eng::ScaleTo::create(TickPulseSeconds, 1.0f)));
  makingStep();
  return true;
}

bool LevelFive::touchSauce(const eng::Vec2& point) {
  eng::Node* jars = tableChild("jiangliaopanzi");
  // While a jar is away the touch is not taken here, and the caller can try the other stations.
  if (!jars || !_sauceFree) return false;
  for (eng::Node* jar : jars->getChildren()) {
    // The jars share their parent with a node named "tuopan", which must not be taken for a sauce.
    if (jar->getName() == "tuopan" || !GameOther::getIsClickNode(jar, point)) continue;
    takeSauce(jar);
    return true;
  }
  return false;
}

bool LevelFive::touchJuicer(const eng::Vec2& point) {
  eng::Node* juicer = tableChild("guozhiji");
  if (!juicer || !_juicerFree) return false;
  for (eng::Node* container : juicer->getChildren()) {
    // Children without a lid are not juice containers and are skipped.
    eng::Node* lid = container->getChildByName("shangceng1_1");
    if (!lid || !GameOther::getIsClickNode(lid, point)) continue;
    pourJuice(container, lid);
    return true;
  }
  return false;
}

bool LevelFive::touchPlates(const eng::Vec2& point) {
  // Dessert plates are tested first, so they win where a point hits a plate of both kinds.
  for (const char* station : {DessertStation, FruitStation}) {
    eng::Node* plates = tableChild(station);
    if (!plates) continue;
    for (eng::Node* plate : plates->getChildren()) {
      if (!GameOther::getIsClickNode(plate, point)) continue;
      openPanel(plate);
      return true;
    }
  }
  return false;
}

bool LevelFive::touchTray(eng::Touch* touch) {
  eng::Node* t = tray();
  eng::Node* picture = t ? t->getChildByName("tuopan_guanka5") : nullptr;
  // A part on its way to the tray would land on an empty place while the tray is carried.
  if (!_juicerFree || !_sauceFree || !GameOther::getIsClickNode(picture, touch->getLocation())) {
    return false;
  }
  // The touch is tested against the tray's own picture, but the whole tray becomes the click
  // target, so its parts go with it.
  setClickTargetNode(t);
  stopHint();
  return true;
}

// The making panel

void LevelFive::openPanel(eng::Node* plate) {
  pulse(plate, PulseSeconds);
  eng::Node* panel = _makeNode.get();
  if (!panel) return;
  // Blanks the pictures of the last part while the panel is still out of use, so they do not show
  // during the slide.
  clear();
  panel->setVisible(true);
  _currentPlate = plate;
  const bool dessert = contains(plate->getName(), DessertStation);
  if (eng::Node* frame = panelChild(DessertFrame)) frame->setVisible(dessert);
  // The fruit frame stays hidden until onListClick gets the first plate or platter choice.
  if (eng::Node* frame = panelChild(FruitFrame)) frame->setVisible(false);
  _makeStep = dessert ? DessertFirstList : FruitFirstList;
  stopHighlight(dessert ? Dessert : Fruit);
  // Blocks the tick during the slide. The callback frees it, fills the first list and sets _making
  // last, so neither the tick nor the icons react before the list is there.
  _panelIdle = false;
  const int firstList = _makeStep;
  panel->runAction(eng::Sequence::create(eng::MoveTo::create(SlideSeconds, _panelHome),
                                         eng::CallFunc::create([this, firstList] {
                                           _panelIdle = true;
                                           initListContent(firstList);
                                           _making = true;
                                         })));
}

// Outside the view the panel stands at the mirrored x of its home: a home at x 300 gives -300.
// _panelIdle stays false until the move ends.
void LevelFive::slidePanel(bool in) {
  eng::Node* panel = _makeNode.get();
  if (!panel) return;
  _panelIdle = false;
  const eng::Vec2 to(in ? _panelHome.x : -_panelHome.x, _panelHome.y);
  panel->runAction(eng::Sequence::create(eng::MoveTo::create(SlideSeconds, to),
                                         eng::CallFunc::create([this] { _panelIdle = true; })));
}

// Builds the icon list for one choice and puts it in place of the list before it. A type outside
// the known kinds gives an empty list.
void LevelFive::initListContent(int type) {
  GameSoundManager::getInstance()->playEffect(ListSound);
  _curListType = type;
  std::vector<ListIconMediator*> icons;
  if (type >= 0 && type < ListKindCount) {
    for (int i = 0; i < ListKinds[type].count; ++i) {
      // Pictures are numbered from 1 and icons from 0, so icon 0 shows picture 1. onListClick adds
      // the same 1 again.
      const std::string name = numbered(ListKinds[type].iconPicture, i + 1);
      eng::Sprite* source = eng::Sprite::create(name);
      // choiceForIcon finds the kind of choice from this name, so the icon must carry its
      // picture's file name.
      source->setName(name);
      GameListIconMediator* icon = GameListIconMediator::initSprite(i, source, "", "", "");
      icon->setparentNode(this);
      icons.push_back(icon);
    }
  }
  eng::Node* area = panelChild(ListArea);
  if (!area) {
    eng::log("LevelFive: guanka5_ui.csb has no \"%s\" for the list", ListArea);
    return;
  }
  ListMediator* list = ListMediator::create();
  list->setListView(icons, false, area->getContentSize(), false);
  // The old list goes before the new one is added under the same tag, or two lists would lie on
  // top of each other.
  area->removeChildByTag(ListTag);
  area->removeChildByTag(0);
  area->addChild(list, 0, ListTag);
  _list = list;
  if (icons.size() > ListHintMinIcons) {
    list->runSlideEnd(eng::Vec2(area->getContentSize().width, 0));
    // The timer holds the list weakly: the child may have moved on to the next list before it
    // fires.
    eng::WeakRef<ListMediator> weak(list);
    list->scheduleOnce(
        [weak](float) {
          if (ListMediator* l = weak.get()) l->runStartSlideEnd(ListHintSeconds);
        },
        ListHintDelay, "listHint");
  }
}

void LevelFive::onListClick(eng::Sprite* picture, int number) {
  ListMediator* list = _list.get();
  eng::TableView* table = list ? list->getTableView() : nullptr;
  const eng::Touch* touch = table ? table->getLastTouch() : nullptr;
  // Taps are dropped while no part is being made, such as during the slide in and after
  // finishPart.
  if (!picture || !touch || !_making) return;
  const eng::Vec2 at = touch->getLocation();
  // With a start at x 200, a finger at 204 counts as a tap and one at 206 as a scroll.
  if (std::fabs(at.x - _touchStart.x) > TapSlack) return;
  // The icon's own name is on its cell; the picture copy carries it too.
  const ChoiceRule* rule = choiceForIcon(picture->getName().c_str());
  if (!rule) return;
  const int n = number + 1;
  // Indexed by the value of Choice, so the order must follow that enum. A null entry is a kind
  // whose number is not kept, because the verdict in finishPart does not compare it.
  int* kept[] = {&_chosenTopping, &_chosenPlatter, &_chosenPlate, nullptr, &_chosenCream, nullptr};
  if (int* slot = kept[static_cast<int>(rule->choice)]) *slot = n;
  if (rule->choice == Choice::Platter || rule->choice == Choice::Plate) {
    if (eng::Node* frame = panelChild(FruitFrame)) frame->setVisible(true);
  }
  picture->stopAllActions();
  picture->setVisible(false);
  picture->setScale(0);
  picture->runAction(eng::Sequence::create(eng::Show::create(), eng::ScaleTo::create(IconGrowSeconds, 1.0f)));

  const std::string name = numbered(rule->picture, n);
  // A quick second choice replaces the picture still flying, and the new one takes over its tag.
  removeChildByTag(FlyingTag);
  eng::Sprite* flying = eng::Sprite::create(name);
  flying->setName(name);
  addChild(flying, FlyingZ, FlyingTag);
  flying->setPosition(convertToNodeSpace(at));
  flying->setScale(0);
  // getVec looks the slot up by the picture's name, so the name must be set before this call.
  const eng::Vec2 to = getVec(flying);
  flying->runAction(eng::Sequence::create(
      eng::Spawn::create(eng::ScaleTo::create(FlySeconds, 1.0f), eng::MoveTo::create(FlySeconds, to)),
      eng::CallFunc::create([this, flying, n] {
        // addWuPin reads the picture's name, so the picture is removed after it and not before.
        addWuPin(flying, n);
        removeChildByTag(FlyingTag);
      })));
}

// Where a chosen picture lands: its slot in the panel frame, in the level's space.
eng::Vec2 LevelFive::getVec(eng::Sprite* picture) {
  // Without a matching slot the picture's own position is returned, so it grows where it was
  // tapped and flies nowhere.
  const ChoiceRule* rule = picture ? choiceForPicture(picture->getName().c_str()) : nullptr;
  eng::Node* frame = rule ? panelChild(rule->frame) : nullptr;
  eng::Node* slot = frame ? frame->getChildByName(rule->slot) : nullptr;
  if (!slot) return picture ? picture->getPosition() : eng::Vec2();
  return convertToNodeSpace(worldPosition(slot));
}

void LevelFive::addWuPin(eng::Sprite* picture, int) {
  const ChoiceRule* rule = picture ? choiceForPicture(picture->getName().c_str()) : nullptr;
  eng::Node* frame = rule ? panelChild(rule->frame) : nullptr;
  auto* slot = dynamic_cast<eng::Sprite*>(frame ? frame->getChildByName(rule->slot) : nullptr);
  if (!slot) return;
  slot->removeAllChildren();
  // The picture's name is its file name, which is why it can be loaded as the slot's texture. A
  // new choice of the same kind simply replaces the old one.
  slot->setTexture(picture->getName());
}

// Gives the six slots the transparent picture but keeps the nodes, which addWuPin needs for the
// next part.
void LevelFive::clear() {
  const char* frames[2] = {FruitFrame, DessertFrame};
  for (int f = 0; f < 2; ++f) {
    eng::Node* frame = panelChild(frames[f]);
    for (const char* name : FrameSlots[f]) {
      auto* slot = dynamic_cast<eng::Sprite*>(frame ? frame->getChildByName(name) : nullptr);
      if (slot) slot->setTexture(Blank);
    }
  }
}

// Moves on by one list at each accepted tick. A part has three lists: with a first list F, ticks
// at F and F + 1 open F + 1 and F + 2, and the tick at F + 2 finishes the part.
void LevelFive::makingStep() {
  eng::Node* plate = _currentPlate.get();
  const bool fruit = plate && contains(plate->getName(), FruitStation);
  const int s = _makeStep;
  ++_makeStep;
  // Number of the third and last list. A plate that no longer exists is treated as a dessert.
  const int last = (fruit ? FruitFirstList : DessertFirstList) + 2;
  if (s < last) {
    initListContent(s + 1);
    return;
  }
  finishPart(fruit);
}

// Judges the finished part, puts a copy of it on the tray and closes the panel.
void LevelFive::finishPart(bool fruit) {
  _making = false;
  _makeStep = 0;
  if (fruit) {
    // Both plate and platter must match: order 2 and 5 with choice 2 and 6 is wrong. The dressing
    // is not compared. _orderPlate stays 0 until the first platter is ordered.
    if (_orderPlate > 0) deliverPart(Fruit, _chosenPlate == _orderPlate && _chosenPlatter == _orderPlatter);
  } else if (_orderTopping > 0) {
    // Cream and topping decide; the sweets are drawn in the order picture but not compared.
    deliverPart(Dessert, _chosenTopping == _orderTopping && _chosenCream == _orderCream);
  }
  auto* frame = dynamic_cast<eng::Sprite*>(panelChild(fruit ? FruitFrame : DessertFrame));
  eng::Node* slot = traySlot(fruit ? FruitTraySlot : DessertTraySlot);
  if (frame && slot) {
    // A part made again takes the place of the one already on the tray.
    slot->removeAllChildren();
    // The frame is copied as it stands, with the chosen pictures in its slots, before clear blanks
    // them for the next part.
    eng::Sprite* copy = cloneSprite(frame);
    copy->setPosition(0, 0);
    slot->addChild(copy);
    slot->setVisible(true);
  }
  if (ListMediator* list = _list.get()) list->removeFromParent();
  _list.reset();
  if (_panelIdle) slidePanel(false);
}

// The juicer

void LevelFive::pourJuice(eng::Node* container, eng::Node* lid) {
  // Must come before the pressed picture is prepared below, because it sets that picture's opacity
  // to 0.
  stopHighlight(Juice);
  // Held until the cup has reached the tray, 0.5 s of filling and 1 s of flight later. Until then
  // touchJuicer and touchTray refuse touches.
  _juicerFree = false;
  // The lid's tag is the flavour, and the same number finds the cup and the juice inside it.
  const int flavour = lid->getTag();
  lid->setVisible(false);
  if (eng::Node* pressed = container->getChildByName("shangceng1_2")) {
    // Ends a blink that is still running, which would otherwise keep changing the opacity.
    pressed->stopAllActions();
    pressed->setOpacity(255);
    pressed->setVisible(true);
  }
  eng::Node* juicer = tableChild("guozhiji");
  eng::Node* cups = juicer ? juicer->getChildByName("beizi") : nullptr;
  eng::Node* cup = cups ? cups->getChildByTag(flavour) : nullptr;
  eng::Node* juice = cup ? cup->getChildByTag(flavour) : nullptr;
  if (!cup || !juice) {
    eng::log("LevelFive: the juicer has no cup of flavour %d", flavour);
    lid->setVisible(true);
    // No pouring will follow to release the juicer, so it is released here.
    _juicerFree = true;
    return;
  }
  juice->setScale(0);
  juice->setVisible(true);
  // Weak references, because the nodes may be gone when the juice has finished growing.
  eng::WeakRef<eng::Node> weakLid(lid), weakContainer(container);
  juice->runAction(eng::Sequence::create(
      eng::ScaleTo::create(JuiceGrowSeconds, 1.0f), eng::CallFunc::create([this, weakLid, weakContainer, flavour] {
        if (eng::Node* l = weakLid.get()) l->setVisible(true);
        if (eng::Node* c = weakContainer.get()) {
          if (eng::Node* pressed = c->getChildByName("shangceng1_2")) pressed->setVisible(false);
        }
        eng::Node* juicerNow = tableChild("guozhiji");
        eng::Node* cupsNow = juicerNow ? juicerNow->getChildByName("beizi") : nullptr;
        auto* cupNow = dynamic_cast<eng::Sprite*>(cupsNow ? cupsNow->getChildByTag(flavour) : nullptr);
        eng::Node* carrier = tableChild("beizi_");
        eng::Node* slot = traySlot("beizi");
        if (!cupNow || !carrier || !slot) {
          // Without a flight juiceArrived does not run, so the juicer and the tray must be
          // released here.
          _juicerFree = true;
          return;
        }
        eng::Sprite* flying = cloneSprite(cupNow);
        carrier->addChild(flying, CupZ);
        // Cup, carrier and tray slot have different parents, so both ends of the flight are
        // converted through world space.
        flying->setPosition(carrier->convertToNodeSpace(worldPosition(cupNow)));
        flying->setVisible(true);
        // The copy flies while the real cup is hidden; juiceArrived brings the real one back.
        cupNow->setVisible(false);
        flying->runAction(eng::Sequence::create(
            eng::MoveTo::create(CupFlySeconds, carrier->convertToNodeSpace(worldPosition(slot))),
            eng::CallFunc::create([this, flavour] { juiceArrived(flavour); })));
        // The verdict falls when the cup leaves, so the order picture changes 1 s before the cup
        // lands. The tray cannot be lifted in between, as _juicerFree is still false.
        if (_ordered[Juice]) deliverPart(Juice, flavour == _orderJuiceKind);
      })));
}

// Replaces the flying copy with a full cup on the tray and gives the juicer an empty one.
void LevelFive::juiceArrived(int flavour) {
  GameSoundManager::getInstance()->playEffect(PlaceSound);
  if (eng::Node* carrier = tableChild("beizi_")) carrier->removeAllChildren();
  eng::Node* juicer = tableChild("guozhiji");
  eng::Node* cups = juicer ? juicer->getChildByName("beizi") : nullptr;
  auto* cup = dynamic_cast<eng::Sprite*>(cups ? cups->getChildByTag(flavour) : nullptr);
  eng::Node* slot = traySlot("beizi");
  if (cup && slot) {
    slot->removeAllChildren();
    // The cup must be visible and its juice still shown when it is copied. Hiding the juice before
    // cloneSprite would put an empty cup on the tray.
    cup->setVisible(true);
    eng::Sprite* full = cloneSprite(cup);
    const eng::Size size = slot->getContentSize();
    full->setPosition(size.width * 0.5f, size.height * 0.5f);
    slot->addChild(full);
    slot->setVisible(true);
    // The real cup grows back from nothing, now without juice, ready for the next pouring.
    cup->setScale(0);
    if (eng::Node* juice = cup->getChildByTag(flavour)) juice->setVisible(false);
    cup->runAction(eng::ScaleTo::create(JuiceGrowSeconds, 1.0f));
  }
  // Released whether or not the cup and slot were found, or the juicer and the tray would stay
  // locked.
  _juicerFree = true;
}

// The sauce jars

void LevelFive::takeSauce(eng::Node* jar) {
  stopHighlight(Sauce);
  // Held through the flight and the jar's return, about 1 s in all. It blocks the other jars and
  // the tray as well.
  _sauceFree = false;
  jar->setScale(0);
  jar->setVisible(false);
  eng::Node* table = _tableNode.get();
  eng::Node* slot = traySlot("jiangliao");
  if (!table || !slot) {
    // With nowhere to fly, the arrival is run at once, so the jar comes back and the stations are
    // released.
    sauceArrived(jar, nullptr);
    return;
  }
  // A jar's name is also its picture's: "jiangliao2_guanka5" loads "jiangliao2_guanka5.png".
  eng::Sprite* flying = eng::Sprite::create(jar->getName() + ".png");
  flying->setName(jar->getName());
  table->addChild(flying, FlyingZ);
  // The jar's scale of 0 does not disturb this, since worldPosition converts its position through
  // the parent.
  flying->setPosition(table->convertToNodeSpace(worldPosition(jar)));
  _flyingSauce = flying;
  // The jar may be gone when the flight ends; sauceArrived then gets null.
  eng::WeakRef<eng::Node> weakJar(jar);
  flying->runAction(eng::Sequence::create(
      eng::MoveTo::create(SauceFlySeconds, table->convertToNodeSpace(worldPosition(slot))),
      eng::CallFunc::create([this, weakJar, flying] { sauceArrived(weakJar.get(), flying); })));
}

void LevelFive::sauceArrived(eng::Node* jar, eng::Sprite* flying) {
  GameSoundManager::getInstance()->playEffect(PlaceSound);
  auto* slot = dynamic_cast<eng::Sprite*>(traySlot("jiangliao"));
  if (slot && jar) {
    // The slot itself takes the sauce's picture, so a second sauce replaces the first.
    slot->setTexture(jar->getName() + ".png");
    slot->setVisible(true);
    // The jar's tag is its sauce kind. This runs even when no sauce was ordered; serveTray skips
    // parts outside the order, so the result does not count there.
    deliverPart(Sauce, jar->getTag() == _orderSauceKind);
  }
  if (flying) flying->removeFromParent();
  _flyingSauce.reset();
  if (eng::Node* spot = traySlot("_jiangliao_tuopan")) spot->setVisible(true);
  if (!jar) {
    // Without a jar there is no growing action to release the sauces, so it happens here.
    _sauceFree = true;
    return;
  }
  jar->setVisible(true);
  // The sauces and the tray are released when the jar is back at full size, 0.5 s after the sauce
  // has landed.
  jar->runAction(eng::Sequence::create(eng::ScaleTo::create(JarGrowSeconds, 1.0f),
                                       eng::CallFunc::create([this] { _sauceFree = true; })));
}
