// The house index (houseType) of every screen the scene host builds, in one place: the map is
// house 0, the supermarket chain houses 1 to 4, the other levels houses 5 to 10.
#pragma once

namespace House {

constexpr int Map = 0;
constexpr int Shopping = 1;
constexpr int Labelling = 2;
constexpr int Scanning = 3;
constexpr int Paying = 4;
constexpr int BusRide = 5;
constexpr int FirstAid = 6;
constexpr int FireRescue = 7;
constexpr int Picnic = 8;
constexpr int Rabbit = 9;
constexpr int DressUp = 10;
constexpr int Count = 11;

}  // namespace House

// The shared layouts the per-level main mediator loads for a house, by what they hold, so a level
// can take one over.
enum class MainLayout { Cart, Teacher, Boy, FirstGirl, SecondGirl, Level, Count };
