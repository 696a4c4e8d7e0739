#pragma once

#include "book/Record.h"

#include <vector>

namespace orv {

// The largest sample book: IDs run 1..sections.
constexpr int MaxSampleSections = 1000000;
// The large book the benchmarks of single operations and the Jet conversion use.
constexpr int LargeSampleSections = 32767;
constexpr int SampleBookPages = 116;

// A made-up book with the shape of the real one, for trying the program and for benchmarks.
// The same section count always gives the same rows. Pages run 1..116 in reading order with a
// few pages that begin no section; labels "1".."19" cover all but a few front records (one with
// a Null label, the others an empty one); from 200 sections on, exactly ten consecutive sections
// are longer than 31,500 characters. A few dozen sections per thousand speak of "unity".
// sections is clamped to 1..MaxSampleSections.
std::vector<NewRecord> makeSampleBook(int sections = 900);

// A book of short sections, as a book of verses is: 31,102 sections of about 130 characters,
// labels naming chapters of a few dozen sections each, pages of about twenty sections. The same
// rows every time.
constexpr int ShortBookSections = 31102;
std::vector<NewRecord> makeShortBook();

} // namespace orv
