// Build step: placeholder PNGs for every picture of the art manifests that the pack lacks.
#include "tools/GeneratorMain.h"

int main(int argc, char** argv) {
  return placeholders::runGenerator("artgen", "pictures", placeholders::generateArt, argc, argv);
}
