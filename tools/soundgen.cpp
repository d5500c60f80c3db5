// Build step: placeholder WAVs for every sound of the sound manifests that the pack lacks.
#include "tools/GeneratorMain.h"

int main(int argc, char** argv) {
  return placeholders::runGenerator("soundgen", "sounds", placeholders::generateSounds, argc, argv);
}
