// The supermarket chain through the real program: what each level leaves in the shared game data
// for the next one, read from the `data` lines of the chain's play script and checked against
// what the run itself showed (the ticked shopping-list entries) and the game's own price table.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/GameData.h"

namespace {

using nlohmann::json;

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

ProgramRun runChain() {
  const std::string command = std::string(SCHOOLTRIP_PROGRAM) + " --headless --script " +
                              SCHOOLTRIP_CHAIN_SCRIPT + " --seed 1 2> /dev/null < /dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The JSON payloads of every output line of one kind ("data" or "dump"), in order.
std::vector<json> payloads(const std::string& out, const std::string& kind) {
  std::vector<json> found;
  const std::string marker = " " + kind + " ";
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find(marker);
    if (at != std::string::npos && line.find(' ') == at) {
      found.push_back(json::parse(line.substr(at + marker.size())));
    }
  }
  return found;
}

std::vector<int> ints(const json& array) {
  std::vector<int> values;
  for (const json& v : array) values.push_back(v.get<int>());
  return values;
}

// The entries of a dumped shopping list: goods id and whether it has been ticked (tinted grey).
struct ListEntry {
  int goodsId;
  bool ticked;
};

std::vector<ListEntry> listEntries(const json& list) {
  std::vector<ListEntry> entries;
  for (const json& slot : list["children"]) {
    for (const json& holder : slot["children"]) {
      for (const json& entry : holder["children"]) {
        const json& c = entry["color"];
        bool white = c[0] == 255 && c[1] == 255 && c[2] == 255;
        entries.push_back({entry["tag"].get<int>(), !white});
      }
    }
  }
  return entries;
}

// The goods each shopper ticked off, in ticking order, read from the list dumps taken after
// every drag. A fresh list (nothing ticked) starts a shopper; the fourth tick clears the list in
// the same frame, so the entry left unticked before an empty dump is that shopper's last goods.
std::vector<std::vector<int>> tickedPerShopper(const std::vector<json>& dumps) {
  std::vector<std::vector<int>> shoppers;
  std::vector<ListEntry> previous;
  for (const json& dump : dumps) {
    if (dump["name"] != "changdanneiwupin") continue;
    std::vector<ListEntry> now = listEntries(dump);
    bool fresh = !now.empty();
    for (const ListEntry& e : now) fresh = fresh && !e.ticked;
    if (fresh && (shoppers.empty() || shoppers.back().size() == 4)) shoppers.emplace_back();
    if (shoppers.empty()) continue;
    if (now.empty()) {
      for (const ListEntry& e : previous) {
        if (!e.ticked) shoppers.back().push_back(e.goodsId);
      }
    } else {
      for (std::size_t i = 0; i < now.size() && i < previous.size(); ++i) {
        if (now[i].ticked && !previous[i].ticked) shoppers.back().push_back(now[i].goodsId);
      }
    }
    previous = now;
  }
  return shoppers;
}

// Which goods list a shopper's queue tag selects.
constexpr struct {
  int tag;
  const char* list;
} ShopperLists[] = {{1, "teacher"}, {2, "girl1"}, {3, "boy"}, {4, "girl2"}};

const char* listOfTag(int tag) {
  for (const auto& s : ShopperLists) {
    if (s.tag == tag) return s.list;
  }
  return "";
}

class SupermarketChain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    _run = new ProgramRun(runChain());
  }
  static void TearDownTestSuite() {
    delete _run;
    _run = nullptr;
  }
  static ProgramRun* _run;

  // The `data` lines at the hand-overs to labelling, scanning, paying and back to the map.
  std::vector<json> handOvers() const { return payloads(_run->out, "data"); }
};

ProgramRun* SupermarketChain::_run = nullptr;

TEST_F(SupermarketChain, PlaysThroughWithEveryExpectationHeld) {
  const std::size_t tail = _run->out.size() > 3000 ? _run->out.size() - 3000 : 0;
  ASSERT_EQ(_run->exitCode, 0) << _run->out.substr(tail);
  EXPECT_EQ(_run->out.find(" fail line "), std::string::npos);
  EXPECT_EQ(_run->out.find(" error line "), std::string::npos);
  std::vector<json> data = handOvers();
  ASSERT_EQ(data.size(), 4u);
  const int houses[] = {2, 3, 4, 0};
  for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i]["house"], houses[i]) << i;
}

TEST_F(SupermarketChain, ShoppingHandsOverFourListsInTickingOrder) {
  std::vector<json> data = handOvers();
  ASSERT_FALSE(data.empty());
  const json& atLabelling = data[0];
  std::vector<int> queue = ints(atLabelling["shopperQueue"]);
  ASSERT_EQ(queue.size(), 4u);
  std::vector<std::vector<int>> ticked = tickedPerShopper(payloads(_run->out, "dump"));
  ASSERT_EQ(ticked.size(), 4u);
  // Shoppers come in queue order, so the n-th list ticked belongs to the n-th in the queue.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const char* list = listOfTag(queue[i]);
    std::vector<int> goods = ints(atLabelling["goods"][list]);
    EXPECT_EQ(goods.size(), 4u) << list;
    EXPECT_EQ(goods, ticked[i]) << list;
  }
  EXPECT_EQ(atLabelling["shoppersDone"], 0);
  EXPECT_TRUE(atLabelling["labelledGoods"].empty());
  EXPECT_EQ(atLabelling["runningTotal"], 0);
}

TEST_F(SupermarketChain, LabellingHandsOverSixteenBagsInQueueOrder) {
  std::vector<json> data = handOvers();
  ASSERT_GE(data.size(), 2u);
  std::vector<int> expected;
  for (int tag : ints(data[0]["shopperQueue"])) {
    for (int id : ints(data[0]["goods"][listOfTag(tag)])) expected.push_back(id);
  }
  ASSERT_EQ(expected.size(), 16u);
  const json& atScanning = data[1];
  EXPECT_EQ(ints(atScanning["labelledGoods"]), expected);
  // The labelling level rings its prices up only for show: the till starts from nothing.
  EXPECT_EQ(atScanning["runningTotal"], 0);
  EXPECT_EQ(atScanning["scannedCount"], 0);
  EXPECT_EQ(atScanning["checkoutVisits"], 0);
}

TEST_F(SupermarketChain, ScanningHandsOverTheBillOfTheLabelledGoods) {
  std::vector<json> data = handOvers();
  ASSERT_GE(data.size(), 3u);
  int bill = 0;
  for (int id : ints(data[1]["labelledGoods"])) {
    ASSERT_GT(goodsPrice(id), 0) << id;
    bill += goodsPrice(id);
  }
  const json& atPaying = data[2];
  EXPECT_EQ(atPaying["runningTotal"], bill);
  EXPECT_EQ(atPaying["totalHundreds"], bill / 100);
  EXPECT_EQ(atPaying["totalTens"], bill / 10 % 10);
  EXPECT_EQ(atPaying["totalUnits"], bill % 10);
  EXPECT_EQ(atPaying["scannedCount"], 0);
  EXPECT_EQ(atPaying["checkoutVisits"], 1);
  EXPECT_EQ(atPaying["labelledGoods"], data[1]["labelledGoods"]);
}

TEST_F(SupermarketChain, PayingReturnsToStationAOnANewHost) {
  std::vector<json> data = handOvers();
  ASSERT_EQ(data.size(), 4u);
  const json& atMap = data[3];
  EXPECT_EQ(atMap["house"], 0);
  EXPECT_EQ(atMap["curIdx"], 0);
  EXPECT_EQ(atMap["lastIdx"], 0);
  EXPECT_EQ(atMap["runningTotal"], 0);
  EXPECT_EQ(atMap["checkoutVisits"], 1);
  EXPECT_NE(_run->out.find(" scene GameScene fade 0.5\n"), std::string::npos);
}

TEST_F(SupermarketChain, ReplaysByteForByte) {
  ProgramRun again = runChain();
  EXPECT_EQ(again.exitCode, _run->exitCode);
  EXPECT_EQ(again.out, _run->out);
}

}  // namespace
