// novark: finds Japanese addresses by their reading (romaji or kana), by
// postal code, or by kanji within a prefecture, in the romanized record file
// "novark2.csv" of the working directory.
#include "viewer/app/program.h"

int main(int argc, char** argv) {
  return novark::viewer::RunNovark(argc, argv);
}
