// The drive from the station where the car stands to the one chosen: the road's points in
// order, the turns at the bends, the car's speed, and the level opened when the time is up.
#include "tests/game/map_fixture.h"

namespace {

using maptest::CarFrame;
using maptest::MapFixture;

class MapDriveTest : public MapFixture {
 protected:
  // Taps station `to` with the car at `from` and records every frame until the level's step.
  std::vector<CarFrame> drive(int from, int to, int* frames) {
    openMap();
    standAt(from);
    std::vector<CarFrame> record{carFrame()};
    _logs.clear();
    touchDown(stationPoint(to));
    record.push_back(carFrame());
    const int limit = framesUntil(driveSeconds(walk(SelectScene::stationName(from),
                                                    SelectScene::stationName(to)))) + 120;
    *frames = stepUntilLog("333: " + std::to_string(to), limit, &record);
    return record;
  }

  // The frame at which the car comes closest to a point; -1 if it never gets within a frame's
  // drive of it.
  static int closestFrame(const std::vector<CarFrame>& record, eng::Vec2 point) {
    int best = -1;
    float bestDistance = FrameStep;
    for (std::size_t i = 0; i < record.size(); ++i) {
      float d = record[i].position.distance(point);
      if (d <= bestDistance) {
        bestDistance = d;
        best = int(i);
      }
    }
    return best;
  }

  // Route names nearest to the car at each change of its facing.
  static std::vector<std::string> turnsAt(const std::vector<CarFrame>& record) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < record.size(); ++i) {
      if ((record[i].scaleX < 0) == (record[i - 1].scaleX < 0)) continue;
      if (record[i].frontVisible != record[i - 1].frontVisible) continue;  // the car swap
      std::string nearest;
      float best = FrameStep;
      for (const char* name : RouteNames) {
        float d = record[i].position.distance(layoutRoutePoint(name));
        if (d <= best) {
          best = d;
          nearest = name;
        }
      }
      names.push_back(nearest.empty() ? "(between points)" : nearest);
    }
    return names;
  }
};

struct DriveCase {
  int from, to;
  std::vector<std::string> turns;  // the bends where the car turns, in order
  bool front;                      // driven by the car seen from the front
};

TEST_F(MapDriveTest, CarFollowsTheRoadAndTurnsAtTheBends) {
  const DriveCase cases[] = {
      {0, 6, {"2", "3", "4", "6"}, false},
      {6, 0, {"6", "4", "3", "2"}, true},
      {0, 1, {}, false},
      {1, 2, {"2"}, false},
      {4, 5, {}, false},
      {5, 3, {"4"}, true},
      {2, 6, {"3", "4", "6"}, false},
  };
  for (const DriveCase& c : cases) {
    const std::string from = SelectScene::stationName(c.from), to = SelectScene::stationName(c.to);
    SCOPED_TRACE(from + " to " + to);
    int frames = 0;
    std::vector<CarFrame> record = drive(c.from, c.to, &frames);
    ASSERT_GT(frames, 0) << "the level step never came";

    // Every point of the road between the two stations is passed, in driving order.
    std::vector<std::string> names = walk(from, to);
    int previous = -1;
    for (const std::string& name : names) {
      int at = closestFrame(record, layoutRoutePoint(name));
      EXPECT_GT(at, previous) << "point " << name;
      previous = at;
    }
    EXPECT_EQ(turnsAt(record), c.turns);
    EXPECT_EQ(record.back().position, layoutRoutePoint(to));
    EXPECT_EQ(record.back().frontVisible, c.front);
    EXPECT_EQ(map()->getRearCar()->isVisible(), !c.front);
    EXPECT_EQ(frames, framesUntil(driveSeconds(names)));
    EXPECT_EQ(host()->lastIdx, c.to);
  }
}

// The speed holds on every leg: each frame the car covers 275 design points per second.
TEST_F(MapDriveTest, CarDrivesAtItsSpeedBetweenPoints) {
  int frames = 0;
  std::vector<CarFrame> record = drive(0, 6, &frames);
  ASSERT_GT(frames, 0);
  for (std::size_t i = 2; i + 1 < record.size(); ++i) {
    float d = record[i].position.distance(record[i - 1].position);
    EXPECT_LE(d, CarSpeed / 60 + 0.01f) << "frame " << i;
    EXPECT_GT(d, 0.0f) << "frame " << i;
  }
}

// From E to F the road has no bend: the car keeps on the straight line between the two stops.
TEST_F(MapDriveTest, EToFIsOneStraightLeg) {
  int frames = 0;
  std::vector<CarFrame> record = drive(4, 5, &frames);
  ASSERT_GT(frames, 0);
  const eng::Vec2 e = layoutRoutePoint("E"), f = layoutRoutePoint("F");
  const eng::Vec2 dir = (f - e) * (1.0f / f.distance(e));
  for (const CarFrame& frame : record) {
    eng::Vec2 rel = frame.position - e;
    EXPECT_NEAR(rel.x * dir.y - rel.y * dir.x, 0, 0.01);
  }
  EXPECT_EQ(frames, framesUntil(f.distance(e) / CarSpeed));
}

// Choosing the station where the car stands: no drive, 1 s, then the 2 s loading picture.
TEST_F(MapDriveTest, SameStationLoadsAfterOnePlusTwoSeconds) {
  for (int at : {0, 3, 6}) {
    SCOPED_TRACE(at);
    openMap();
    standAt(at);
    const eng::Vec2 parked = map()->getRearCar()->getPosition();
    const float facing = map()->getRearCar()->getScaleX();
    _housesBuilt.clear();
    touchDown(stationPoint(at));
    EXPECT_EQ(countLogs("lastIdx:" + std::to_string(at) + ",    curIdx:" + std::to_string(at)), 1);
    const std::string name = SelectScene::stationName(at);
    EXPECT_EQ(countLogs("startStr:" + name + ",    endStr:" + name), 1);
    EXPECT_EQ(stepUntilLog("333: " + std::to_string(at), 200), 60);
    EXPECT_EQ(map()->getRearCar()->getPosition(), parked);
    EXPECT_EQ(map()->getRearCar()->getScaleX(), facing);
    EXPECT_TRUE(map()->isReversed());
    step(framesIn(2) - 1);
    EXPECT_TRUE(_housesBuilt.empty()) << "the loading picture lasts 2 s";
    step();
    ASSERT_EQ(_housesBuilt.size(), 1u);
    EXPECT_EQ(_housesBuilt[0], SelectScene::houseOfStation(at));
    _logs.clear();
  }
}

// Back from a level the map shows the car standing at the station just left.
TEST_F(MapDriveTest, CarStandsAtTheStationJustLeftAfterALevel) {
  int frames = 0;
  drive(0, 3, &frames);
  ASSERT_GT(frames, 0);
  stepSeconds(2);
  ASSERT_EQ(GameScene::_houseIndex, 7);
  GameScene::setLoading(host(), 0, 1);
  stepSeconds(1);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(host()->lastIdx, 3);
  EXPECT_EQ(host()->curIdx, 3);
  EXPECT_EQ(map()->getRearCar()->getPosition(), layoutRoutePoint("D"));
  EXPECT_LT(map()->getRearCar()->getScaleX(), 0);
  EXPECT_TRUE(map()->isTouchEnabled());
}

TEST_F(MapDriveTest, DriveLogsBothStationsOnce) {
  int frames = 0;
  drive(1, 4, &frames);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(countLogs("lastIdx:1,    curIdx:4"), 1);
  EXPECT_EQ(countLogs("startStr:B,    endStr:E"), 1);
  EXPECT_EQ(countLogs("333: 4"), 1);
  EXPECT_FALSE(map()->isReversed());
}

}  // namespace
