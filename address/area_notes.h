// What the note of an area says about the addresses it holds, judged against
// an address: the list gives one town several postal codes and tells them
// apart in the notes.
//
//   北一条西（１～１９丁目） 060-0001 / 北一条西（２０～２８丁目） 064-0821
//   上妙典（１～９９９番地） / 上妙典（その他）
//   霞が関霞が関ビル（１２階） / 霞が関霞が関ビル（地階・階層不明）
//   土佐山田町（北組西） / 土佐山田町（中組）
//   一町目（大宮通椹木町下る、大宮通丸太町上る、…）
//
// A note is one or more parenthesised groups; a group is items apart by 、.
// An item is:
//   - numbers with a unit: N, N～M, N－B (番地 N, branch B), N－B～M－C,
//     N番以上, with 丁目, 番地, 番, 号, 地割, 条, 線, 区 or no unit; an item
//     without a unit takes the unit of the next item of its group that has
//     one (１、２丁目), and a group without any unit speaks of 番地;
//     a 丁目 number followed by a 番 range (３丁目１番～２８２番) holds both;
//   - N階: a floor (an address without a floor says too little); 地階・階層不明:
//     an address without a floor, the basement, and the floors the list does
//     not name;
//   - その他, 次のビルを除く: whatever the other areas of the town do not hold
//     (an area of the town without a note too, where another has one);
//   - 丁目 / 番地 / 大字: the addresses written with 丁目, or without;
//   - a Kyoto street designation (…通…上る/下る/東入/西入);
//   - a place name: the addresses that go on with it after the town; a place
//     name with numbers (国見２３～２９８番地) or with その他 (国見その他): of
//     the addresses that go on with it, those numbers, or the rest;
//   - 高層棟, 低層棟 and the list's remarks on its readings: nothing to judge.
// A group admits an address when one of its items does, and a note when all
// its groups do. Where the address lacks what an item speaks of (no 丁目
// number for a 丁目 range), the item can tell nothing: the verdict is
// kUnknown, and the reader then lists the areas instead of choosing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_rest.h"

namespace novark::address {

// What an address says that a note can judge.
struct AddressFacts {
  std::vector<BlockNumber> numbers;
  std::u32string after_town;   // the address right after the town, as typed
  std::string floor;           // "12", "B1", or empty
  std::u32string designation;  // a Kyoto street designation, or empty
};

enum class NoteVerdict {
  kAdmits,     // the note holds the address
  kRefuses,    // it does not
  kUnknown,    // the address says too little to tell
  kOtherwise,  // the note holds what the town's other areas do not
  kNothing,    // no note, or nothing in it to judge
};

struct NoteJudgement {
  NoteVerdict verdict = NoteVerdict::kNothing;
  // Characters of after_town that the place name of the note took (0 for
  // none; kAdmits and kOtherwise only).
  std::size_t name_length = 0;
};

// The note as the list writes it (Shift-JIS, parentheses included).
NoteJudgement JudgeNote(std::string_view note, const AddressFacts& facts);

// A Kyoto street designation with its spellings made one: ル as る, 入る as
// 入, and the spelling variants folded (spelling_variants.h).
std::string FoldedDesignation(std::u32string_view designation);

// The length of a Kyoto street designation at the start of `text` (up to and
// with its 上る, 下る, 東入 or 西入, ル for る, る after 入), 0 for none. It
// must hold 通 before its direction and be at most 24 characters.
std::size_t DesignationLength(std::u32string_view text);

}  // namespace novark::address
