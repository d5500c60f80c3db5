#include "game/app/HousePrefetch.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Node.h"
#include "game/app/HouseTable.h"
#include "game/core/Houses.h"

namespace {

constexpr std::string_view PrefetchKey = "housePrefetch";
// Every level host shows the level-start illustration.
constexpr const char* CommonLayouts[] = {"chahua.csb"};

// The layouts each level reads for itself, beyond the host's own (background and shared ones).
struct LevelLayouts {
  int houseType;
  const char* files[4];
};
constexpr LevelLayouts LevelFiles[] = {
    {House::Map, {"map.csb", "map_road.csb"}},
    {House::Shopping, {"guanka1_chaoshi.csb", "guanka1_chaoshi_ui.csb"}},
    {House::Labelling, {"guanka1_dama.csb", "guanka1_dama_gouwuche.csb"}},
    {House::Scanning, {"guanka1_saoma.csb"}},
    {House::Paying, {"guanka1_zhaoqian.csb"}},
    {House::BusRide, {"guanka2_ui.csb", "guanka2_ui2.csb", "guanka2_ui3.csb"}},
    {House::FirstAid, {"guanka3_ui1.csb", "guanka3_ui2.csb"}},
    {House::FireRescue, {"guanka4_ui1.csb", "guanka4_ui2.csb"}},
    {House::Picnic, {"guanka5.csb", "guanka5_ui.csb", "guanka3.csb", "girl1_renwu.csb"}},
    {House::Rabbit, {"guanka6_ui1.csb", "guanka6_ui2.csb", "guanka6_ui3.csb"}},
    {House::DressUp, {"dressup_ui1.csb", "dressup_ui2.csb", "dressup_ui3.csb"}},
};

struct Work {
  int house = 0;
  std::vector<std::string> layouts;
  std::vector<std::string> pictures;
  // The switch lets go of every picture nothing holds before it builds the house; these are
  // held until it has, so the house's own nodes have taken what they use by then.
  std::vector<eng::RefPtr<eng::Texture>> held;
  bool done = false;
};

// The read-ahead of the house to come; its carrier runs it and is only pointed at.
struct Running {
  std::shared_ptr<Work> work;
  eng::WeakRef<eng::Node> carrier;

  void unscheduleFromCarrier() {
    if (eng::Node* node = carrier.get()) node->unschedule(PrefetchKey);
    carrier = nullptr;
  }
  void end() {
    unscheduleFromCarrier();
    work.reset();
  }
};

Running& running() {
  static Running r;
  return r;
}

std::vector<std::string> layoutsOf(int houseType) {
  std::vector<std::string> files(std::begin(CommonLayouts), std::end(CommonLayouts));
  if (const HouseEntry* house = HouseTable::find(houseType)) {
    if (house->background) files.emplace_back(house->background);
    for (const SharedLayout& shared : house->layouts) files.emplace_back(shared.file);
  }
  for (const LevelLayouts& level : LevelFiles) {
    if (level.houseType != houseType) continue;
    for (const char* file : level.files)
      if (file) files.emplace_back(file);
  }
  return files;
}

// One frame's share: a layout read, or a few pictures decoded. False once all is done.
bool advance(Work& work) {
  if (!work.layouts.empty()) {
    std::vector<std::string> pictures = eng::LayoutReader::picturesOf(work.layouts.back());
    work.layouts.pop_back();
    work.pictures.insert(work.pictures.end(), pictures.begin(), pictures.end());
    return true;
  }
  eng::TextureCache& cache = eng::TextureCache::getInstance();
  for (int decoded = 0; decoded < HousePrefetch::PicturesPerFrame && !work.pictures.empty();) {
    const std::string picture = std::move(work.pictures.back());
    work.pictures.pop_back();
    // One the screen now shows is held too: the screen goes before the house is built.
    if (eng::Texture* known = cache.find(picture)) {
      work.held.emplace_back(known);
      continue;
    }
    if (!eng::AssetIndex::getInstance().find(picture)) continue;
    work.held.emplace_back(cache.addImage(picture));
    ++decoded;
  }
  return !work.pictures.empty();
}

}  // namespace

void HousePrefetch::start(eng::Node* carrier, int houseType) {
  if (!carrier) return;
  Running& r = running();
  if (r.work && r.work->house != houseType) r.work.reset();
  r.unscheduleFromCarrier();
  if (!r.work) {
    r.work = std::make_shared<Work>();
    r.work->house = houseType;
    r.work->layouts = layoutsOf(houseType);
  }
  if (r.work->done) return;
  r.carrier = carrier;
  eng::WeakRef<eng::Node> owner(carrier);
  carrier->schedule(
      [weak = std::weak_ptr<Work>(r.work), owner](float) {
        std::shared_ptr<Work> work = weak.lock();
        if (work && !work->done) work->done = !advance(*work);
        if (work && !work->done) return;
        if (eng::Node* node = owner.get()) node->unschedule(PrefetchKey);
      },
      PrefetchKey);
}

void HousePrefetch::stop(eng::Node* carrier) {
  Running& r = running();
  if (!carrier || r.carrier.get() != carrier) return;
  r.end();
}

std::vector<eng::RefPtr<eng::Texture>> HousePrefetch::takeFor(int houseType) {
  Running& r = running();
  std::vector<eng::RefPtr<eng::Texture>> pictures;
  if (r.work && r.work->house == houseType) pictures = std::move(r.work->held);
  r.end();
  return pictures;
}

int HousePrefetch::house() {
  const Running& r = running();
  return r.work ? r.work->house : -1;
}

int HousePrefetch::remaining() {
  const Running& r = running();
  return r.work ? int(r.work->layouts.size() + r.work->pictures.size()) : 0;
}
