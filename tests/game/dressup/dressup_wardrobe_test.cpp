// The wardrobe: the start outfit, the buttons arriving, wearing from each category with its
// preset colour, the colour strip, the locked items, the panels and the finished girl.
#include <cmath>

#include "engine/input/KeyCode.h"
#include "game/app/MenuLayer.h"
#include "game/framework/GameListIconMediator.h"
#include "tests/game/dressup/dressup_fixture.h"

namespace {

using dressuptest::DressUpFixture;

// Plays the studio from its opening to the return to the map, by touch, and reads the outfit back
// from the layers. A garment is spread over several layers: the tests find its base picture on the
// one with "_1" in its name and its tinted picture on the one with "_3", which is also the layer
// the colour strip recolours. List positions start at 0 and garment pictures at 1, so position 3
// of the tops is shangyi4. The studio keeps apart the garment worn last and the garment the strip
// works on, and several tests check where the two differ.
class DressUpWardrobeTest : public DressUpFixture {};

TEST_F(DressUpWardrobeTest, StartsInThePinkDressAndTheButtonsArriveOnlyAfterTheIllustration) {
  // Opened directly, because this test needs the moments before the illustration is closed.
  openHost(DressUpMediator::HouseIndex);
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(pictureOf(layer("liantiyi_3dressup")), "liantiyi1_2dressup.png");
  EXPECT_EQ(colourOf(layer("liantiyi_3dressup")), (eng::Color3B{255, 0, 122}));
  // The first stamp cuts from the picture the dress shows.
  EXPECT_EQ(level()->getCurrentGarmentPicture(), "liantiyi1_2dressup.png");
  EXPECT_EQ(level()->getColourTarget(), layer("liantiyi_3dressup"));
  EXPECT_FLOAT_EQ(layer("drees")->getScale(), 0);
  // Six buttons 0.6 s apart need 3 s between the first and the last, so after 6 s it is clear that
  // time alone does not bring them.
  stepSeconds(6);
  EXPECT_FALSE(categoryButton(1)->isVisible()) << "the illustration is still open";

  tap(centreOf(findNamed(level(), "chahao_chahua")));
  stepSeconds(1.2 + 1.0);
  // At the next whole second they come, 0.6 s apart.
  int arrived = 0;
  for (int frame = 0; frame < 300 && arrived < 6; ++frame) {
    step();
    int now = 0;
    // Counted anew each frame: a button counts only while it stands within 0.01 of x 52, its
    // resting place. The loop ends once all six stand there together, or after 300 frames.
    for (int tag = 1; tag <= 6; ++tag) now += std::abs(categoryButton(tag)->getPositionX() - 52) < 0.01f;
    arrived = now;
  }
  EXPECT_EQ(arrived, 6);
  for (int tag = 1; tag <= 6; ++tag) {
    EXPECT_TRUE(categoryButton(tag)->isVisible());
    EXPECT_FALSE(categoryButton(tag, "dressbutton_click")->isVisible());
  }
}

TEST_F(DressUpWardrobeTest, EachGarmentIsWornInItsLayersWithItsPresetColour) {
  openStudio();
  const struct {
    int category;
    int position;
    const char* base;
    const char* basePicture;
    const char* colourLayer;
    const char* colourPicture;
    eng::Color3B preset;
  } cases[] = {
      {1, 3, "shangyi_1dressup", "shangyi4_1dressup.png", "shangyi_3dressup", "shangyi4_2dressup.png", {255, 172, 199}},
      {2, 1, "xiayi_1dress", "xiayi2_1dressup.png", "xiayi_3dress", "xiayi2_2dressup.png", {133, 0, 255}},
      {3, 4, "liantiyi_1dressup", "liantiyi5_1dressup.png", "liantiyi_3dressup", "liantiyi5_2dressup.png", {255, 94, 117}},
      {4, 2, "baozhen_1dressup", "baozhen3_1dressup.png", "baozhen_3dressup", "baozhen3_2dressup.png", {0, 120, 255}},
  };
  // The garments go on one after another with no reset, so the checks after the loop see the dress
  // of the third case under the outer layer of the fourth.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colourLayer);
    openCategory(c.category);
    tapIcon(c.position);
    EXPECT_TRUE(layer(c.base)->isVisible());
    EXPECT_EQ(pictureOf(layer(c.base)), c.basePicture);
    EXPECT_TRUE(layer(c.colourLayer)->isVisible());
    EXPECT_EQ(pictureOf(layer(c.colourLayer)), c.colourPicture);
    EXPECT_EQ(colourOf(layer(c.colourLayer)), c.preset);
    EXPECT_EQ(level()->getLastGarment(), layer(c.colourLayer));
    // The outer layer is never what the strip or a pattern works on.
    if (c.category != 4) {
      EXPECT_EQ(level()->getColourTarget(), layer(c.colourLayer));
    }
  }
  // The outer layer went on last, but the strip and the next stamp still belong to the dress.
  EXPECT_EQ(level()->getColourTarget(), layer("liantiyi_3dressup"));
  EXPECT_EQ(level()->getCurrentGarmentPicture(), "liantiyi5_2dressup.png");
}

TEST_F(DressUpWardrobeTest, ATopOnADressBringsTheFirstBottomsAndASecondTopChangesOnlyTheTop) {
  openStudio();
  openCategory(1);
  // The dress worn at the start leaves both slots empty, so a top alone would leave her without
  // bottoms; the first ones come along in their preset colour.
  tapIcon(1);
  EXPECT_TRUE(layer("xiayi_3dress")->isVisible());
  EXPECT_EQ(pictureOf(layer("xiayi_1dress")), "xiayi1_1dressup.png");
  EXPECT_EQ(colourOf(layer("xiayi_3dress")), (eng::Color3B{247, 121, 251}));
  for (const char* dress : {"liantiyi_3dressup", "liantiyi_1dressup", "liantiyi_2dressup", "_liantiyi_dressup"}) {
    EXPECT_FALSE(layer(dress)->isVisible()) << dress;
  }
  EXPECT_FALSE(level()->isBottomSlotEmpty());
  // A colour no preset uses here serves as a mark. Putting the bottoms on again would bring back
  // their preset, so finding the mark after the second top shows they were left alone.
  layer("xiayi_3dress")->setColor({1, 2, 3});
  tapIcon(4);
  EXPECT_EQ(pictureOf(layer("shangyi_1dressup")), "shangyi5_1dressup.png");
  EXPECT_EQ(colourOf(layer("xiayi_3dress")), (eng::Color3B{1, 2, 3})) << "the bottoms were put on again";

  // A dress empties both slots: the next bottoms bring the first top.
  openCategory(3);
  tapIcon(0);
  EXPECT_TRUE(level()->isTopSlotEmpty() && level()->isBottomSlotEmpty());
  EXPECT_FALSE(layer("shangyi_3dressup")->isVisible());
  openCategory(2);
  tapIcon(2);
  // The first top comes, although the bottoms were picked at position 2: the partner does not
  // follow the position.
  EXPECT_EQ(pictureOf(layer("shangyi_1dressup")), "shangyi1_1dressup.png");
  EXPECT_EQ(colourOf(layer("shangyi_3dressup")), (eng::Color3B{220, 104, 255}));
}

TEST_F(DressUpWardrobeTest, ButtonsFlyOnTheXTakesThemOffAndTheStripThenRecoloursTheGarmentBelow) {
  openStudio();
  openCategory(6);
  // The X takes position 0, so here the position equals the picture number: position 2 is kouzi2,
  // with no 1 added.
  EXPECT_EQ(iconPicture(0)->getName(), "x.png");
  EXPECT_EQ(iconPicture(1)->getName(), "_kouzi1_dressup.png");
  tapIcon(2);
  EXPECT_FALSE(layer("kouzi_dressup")->isVisible()) << "still flying";
  stepSeconds(0.55);
  EXPECT_TRUE(layer("kouzi_dressup")->isVisible());
  EXPECT_EQ(pictureOf(layer("kouzi_dressup")), "kouzi2_dressup.png");
  tapIcon(0);
  // Taking the buttons off swaps in another picture and does not clear the layer's place as the
  // last garment, which is what makes the strip check below worthwhile.
  EXPECT_EQ(pictureOf(layer("kouzi_dressup")), "touming.png");
  EXPECT_EQ(level()->getLastGarment(), layer("kouzi_dressup"));

  // The strip after the buttons works on what they are worn on, not on the buttons.
  openCategory(3);
  eng::Node* pointer = level()->getPointer();
  const eng::Vec2 from = centreOf(pointer);
  touchDown(from);
  // Colours are read from a picture of the strip, so without one there is nothing to pick and the
  // test is skipped.
  if (level()->getPaletteImage().empty()) GTEST_SKIP() << "no off-screen picture of the strip here";
  touchMove(from + eng::Vec2(0, -120));
  touchUp(from + eng::Vec2(0, -120));
  EXPECT_NE(colourOf(layer("liantiyi_3dressup")), (eng::Color3B{255, 0, 122}));
  EXPECT_EQ(colourOf(layer("kouzi_dressup")), eng::Color3B::white());
  // Using the strip also moves the last garment from the buttons to the dress.
  EXPECT_EQ(level()->getLastGarment(), layer("liantiyi_3dressup"));
}

TEST_F(DressUpWardrobeTest, ThePointerStopsShortOfTheStripsEndsAndReadsTheRowItStandsOn) {
  openStudio();
  openCategory(1);
  eng::Node* pointer = level()->getPointer();
  eng::Node* strip = level()->getPalettePanel()->getChildByName("seban");
  const float half = strip->getContentSize().height * 0.5f;
  const eng::Vec2 from = centreOf(pointer);
  touchDown(from);
  const eng::Image& image = level()->getPaletteImage();
  if (image.empty()) GTEST_SKIP() << "no off-screen picture of the strip here";
  for (float dy : {-2000.0f, 2000.0f}) {
    // A move of 200 points comes before the one of 2000, so the pointer is already being dragged
    // when the finger goes far past the strip's end.
    touchMove(from + eng::Vec2(0, dy * 0.1f));
    touchMove(from + eng::Vec2(0, dy));
    const float y = pointer->getPositionY();
    // The strip's position is its middle. At y 500 with a half height of 200 and a margin of 10,
    // the pointer may stand from 310 to 690; the extra 0.01 only absorbs rounding.
    EXPECT_GE(y, strip->getPositionY() - half + DressUpMediator::StripEndMargin - 0.01f);
    EXPECT_LE(y, strip->getPositionY() + half - DressUpMediator::StripEndMargin + 0.01f);
  }
  touchUp(from);
  // Whatever the pointer stands on is the garment's colour, opaque, from the row it stands on
  // (rows of the picture count down from its top).
  const eng::Vec2 anchor = strip->convertToNodeSpace(pointer->getParent()->convertToWorldSpace(pointer->getPosition()));
  // In a picture 400 rows high, a pointer 100 above the bottom reads row 299.
  const eng::Color4B expected = image.pixel(int(anchor.x), image.height - 1 - int(anchor.y));
  // No top is worn: the strip works on the dress.
  EXPECT_EQ(colourOf(layer("liantiyi_3dressup")), (eng::Color3B{expected.r, expected.g, expected.b}));
  // The picked colour is opaque whatever alpha the picture has at that pixel.
  EXPECT_EQ(level()->getPickedColour().a, 255);

  // At the very ends (where a finger cannot take it) the read stays on the picture.
  for (float y : {strip->getPositionY() - half, strip->getPositionY() + half}) {
    // Placed directly, past the limits a finger is held to. At the upper end the plain row formula
    // would give -1, one row off the picture, so the read has to be held to row 0.
    pointer->setPositionY(y);
    eng::Color4B colour;
    ASSERT_TRUE(level()->readPaletteColour(colour));
    const eng::Color4B edge = image.pixel(image.width / 2, y < strip->getPositionY() ? image.height - 1 : 0);
    EXPECT_EQ(colour, (eng::Color4B{edge.r, edge.g, edge.b, 255}));
  }
}

TEST_F(DressUpWardrobeTest, ALockedItemAsksForItsVideoAndOnlyItsOwnBadgeGoes) {
  // A ready video is reported before the studio opens, so the list is built with its locks on.
  ADManager::cacheRewardDone(true, 1);
  openStudio();
  openCategory(3);
  auto badgeOf = [this](int position) { return icon(position)->getChildByTag(ListIconMediator::RewardBadgeTag); };
  ASSERT_NE(badgeOf(1), nullptr);
  ASSERT_NE(badgeOf(3), nullptr);
  EXPECT_EQ(badgeOf(0), nullptr);
  // Cleared so that the count below covers this tap alone.
  _platformCalls.clear();
  // The first tap on a locked item only shows the video and unlocks it; wearing it takes a second
  // tap.
  tapIcon(1);
  EXPECT_EQ(countCalls("showCBRewardJNI"), 1);
  EXPECT_EQ(badgeOf(1), nullptr);
  EXPECT_NE(badgeOf(3), nullptr) << "one reward left: the other dress stays locked";
  EXPECT_TRUE(GameData::getInstance()->_dressUpRewardA[1]);
  EXPECT_FALSE(GameData::getInstance()->_dressUpRewardA[3]);
  // Two dresses had a badge, so one is left in the list of badges.
  EXPECT_EQ(GameData::getInstance()->_dressUpBadges.size(), 1u);
  EXPECT_EQ(pictureOf(layer("liantiyi_1dressup")), "liantiyi1_1dressup.png") << "nothing is worn";
  tapIcon(1);
  EXPECT_EQ(pictureOf(layer("liantiyi_1dressup")), "liantiyi2_1dressup.png");

  // The buttons' locks are their own flags; unlocked items stay unlocked on the next visit.
  openCategory(6);
  EXPECT_NE(icon(3)->getChildByTag(ListIconMediator::RewardBadgeTag), nullptr);
  // Flags are indexed by list position, and the buttons have an array of their own: dress 1 sets
  // A[1], this one sets B[9].
  tapIcon(9);
  EXPECT_TRUE(GameData::getInstance()->_dressUpRewardB[9]);
  openCategory(3);
  // Opening the category again builds its icons anew, so the missing badge comes from the stored
  // flag.
  EXPECT_EQ(badgeOf(1), nullptr);
  EXPECT_NE(badgeOf(3), nullptr);
}

TEST_F(DressUpWardrobeTest, WithoutAReadyVideoNothingIsLockedAndAReadyOneBadgesEveryLockedCell) {
  openStudio();
  openCategory(3);
  for (int position = 0; position < 5; ++position) {
    EXPECT_EQ(icon(position)->getChildByTag(ListIconMediator::RewardBadgeTag), nullptr);
  }
  // With a video ready this position is locked, as the test above shows; without one it is worn at
  // the first tap.
  tapIcon(3);
  EXPECT_EQ(pictureOf(layer("liantiyi_1dressup")), "liantiyi4_1dressup.png");

  // The phone reports a video: cell 1 got a badge already by hand, cell 3 must still get one.
  eng::Sprite* first = eng::Sprite::create("getfree.png");
  icon(1)->addChild(first, 4, ListIconMediator::RewardBadgeTag);
  // The report comes while the list is open. Cell 1 must not get a second badge, and finding one
  // there must not stop the pass before cell 3.
  ADManager::cacheRewardDone(true, 2);
  EXPECT_NE(icon(3)->getChildByTag(ListIconMediator::RewardBadgeTag), nullptr);
  int badges = 0;
  // Counted by hand, because a lookup by tag would return one badge even if there were two.
  for (eng::Node* child : icon(1)->getChildren()) badges += child->getTag() == ListIconMediator::RewardBadgeTag;
  EXPECT_EQ(badges, 1);

  // Leaving forgets the visit's list: a later report touches none of its cells.
  ListIconMediator* old = icon(3);
  // Keeps the icon alive after the studio has closed, so that its children can still be counted.
  eng::RefPtr<ListIconMediator> keep(old);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.2);
  EXPECT_TRUE(GameData::getInstance()->_dressUpCells.empty());
  EXPECT_EQ(GameDropMediator::_curListType, 0);
  const std::size_t before = old->getChildren().size();
  // A report after leaving must not reach the kept icon, so its child count stays as it was.
  ADManager::cacheRewardDone(true, 2);
  EXPECT_EQ(old->getChildren().size(), before);
}

TEST_F(DressUpWardrobeTest, ACategoryTouchedWhileTheListMovesIsNotHighlighted) {
  openStudio();
  tap(centreOf(categoryButton(1)));
  EXPECT_TRUE(level()->judgeListMove());
  // The second tap lands while the list still slides for category 1 and is refused as a whole:
  // category, list type and highlight stay with 1.
  tap(centreOf(categoryButton(2)));
  EXPECT_EQ(level()->getListCategory(), 1);
  EXPECT_EQ(GameDropMediator::_curListType, 1);
  EXPECT_TRUE(categoryButton(1, "dressbutton_click")->isVisible());
  EXPECT_FALSE(categoryButton(2, "dressbutton_click")->isVisible());
  EXPECT_TRUE(categoryButton(2)->isVisible());
  stepSeconds(0.6);
  EXPECT_FALSE(level()->judgeListMove());
  openCategory(2);
  EXPECT_TRUE(categoryButton(2, "dressbutton_click")->isVisible());
  EXPECT_FALSE(categoryButton(1, "dressbutton_click")->isVisible());
}

TEST_F(DressUpWardrobeTest, TheFirstOpeningFindsItsStripAndSlidesItBack) {
  openStudio();
  tap(centreOf(categoryButton(5)));
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(level()->getListArea()->getChildByTag(DressUpMediator::StripTag), strip());
  EXPECT_TRUE(level()->getListPanel()->isVisible());
  EXPECT_FALSE(level()->getPalettePanel()->isVisible()) << "patterns take no colour";
  stepSeconds(0.05);
  // The strip starts away from its resting offset and slides there by itself. The check 0.6 s
  // later finds it at its minimum offset.
  EXPECT_TRUE(strip()->getTableView()->isAnimatingOffset());
  stepSeconds(0.6);
  EXPECT_FLOAT_EQ(strip()->getTableView()->getContentOffset().y, strip()->getListMinContentOffset().y);
}

TEST_F(DressUpWardrobeTest, PatternsAndButtonsTakeTheStripAwayAGarmentBringsItBackAndAMissTakesThePanelsOut) {
  openStudio();
  openCategory(1);
  EXPECT_TRUE(level()->getPalettePanel()->isVisible());
  const float panelX = level()->getPalettePanel()->getPositionX();
  openCategory(6);
  EXPECT_FALSE(level()->getPalettePanel()->isVisible());
  EXPECT_TRUE(level()->getListPanel()->isVisible());
  openCategory(2);
  EXPECT_TRUE(level()->getPalettePanel()->isVisible());
  // Hiding and showing the panel must not shift it, so it has to come back at the same x.
  EXPECT_FLOAT_EQ(level()->getPalettePanel()->getPositionX(), panelX);

  // A touch nobody takes goes to the menu, which takes the panels out and shows every button.
  tap({300, 960});
  stepSeconds(0.3);
  EXPECT_FALSE(level()->getListPanel()->isVisible());
  EXPECT_FALSE(level()->getPalettePanel()->isVisible());
  EXPECT_FALSE(level()->isPanelsShown());
  // The strip node itself is removed, not just hidden with its panel.
  EXPECT_EQ(level()->getListArea()->getChildByTag(DressUpMediator::StripTag), nullptr);
  for (int tag = 1; tag <= 6; ++tag) {
    EXPECT_TRUE(categoryButton(tag)->isVisible());
    EXPECT_FALSE(categoryButton(tag, "dressbutton_click")->isVisible());
  }
  openCategory(4);
  EXPECT_TRUE(level()->getPalettePanel()->isVisible());
}

// The parameter is the window's scale against 768x1024.
class DressUpFinishedTest : public DressUpFixture, public ::testing::WithParamInterface<float> {};

// The finished girl follows the finger exactly, whatever the window's scale.
TEST_P(DressUpFinishedTest, TheFinishedGirlFollowsTheFingerAndATapTurnsHerRound) {
  const float scale = GetParam();
  // The size has to be set before the engine starts, and the studio opened after that, so that
  // everything is laid out for this window.
  _winSize = eng::Size(768 * scale, 1024 * scale);
  startEngine(_winSize);
  openStudio();
  ASSERT_TRUE(MenuLayer::_backMenuSprite);
  EXPECT_FALSE(MenuLayer::backMenuSprite->isVisible());
  tap(centreOf(MenuLayer::_backMenuSprite.get()));
  ASSERT_TRUE(level()->isDressUpFinished());
  eng::Node* body = level()->getBody();
  const eng::Vec2 start = centreOf(body);
  touchDown(start);
  touchMove(start + eng::Vec2(-40, 10) * scale);
  // The offset is measured from where the finger went down, so nothing is lost before the drag is
  // recognised: at scale 2 both finger and girl travel (-200, 60).
  touchMove(start + eng::Vec2(-100, 30) * scale);
  touchUp(start + eng::Vec2(-100, 30) * scale);
  const eng::Vec2 moved = centreOf(body) - start;
  EXPECT_NEAR(moved.x, -100 * scale, 0.5f);
  EXPECT_NEAR(moved.y, 30 * scale, 0.5f);
  EXPECT_GT(body->getScaleX(), 0) << "a drag does not turn her";

  const eng::Vec2 here = centreOf(body);
  touchDown(here);
  // 19 on both axes is about 27 points in a straight line and still a tap, so each axis is held
  // against the limit of 20 by itself. The value is not multiplied by the scale: the limit is in
  // window points.
  touchUp(here + eng::Vec2(19, -19));
  EXPECT_LT(body->getScaleX(), 0);
  touchDown(here);
  touchUp(here + eng::Vec2(20, 0));
  // Still mirrored from the tap before; another turn would have made the scale positive again.
  EXPECT_LT(body->getScaleX(), 0) << "20 points is a drag";
}

// At scale 1 a forgotten scale factor changes nothing; at 2 it would show.
INSTANTIATE_TEST_SUITE_P(WindowScales, DressUpFinishedTest, ::testing::Values(1.0f, 2.0f));

TEST_F(DressUpWardrobeTest, TheBackKeyReturnsToTheMapAndTheLevelLetsGoOfEverything) {
  openStudio();
  openCategory(5);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.2);
  // House 0 is the map.
  EXPECT_EQ(_housesBuilt.back(), 0);
  EXPECT_EQ(level(), nullptr);
  EXPECT_EQ(GameListIconMediator::getDressUpLevel(), nullptr);
  EXPECT_EQ(MenuLayer::runningDressUp(), nullptr);
}

}  // namespace
