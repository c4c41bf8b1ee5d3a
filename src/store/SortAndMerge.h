#pragma once
// Keeps the table sorted by name (case-insensitively) and folds records whose names are equal
// into one, newest data first: two live records merge field by field by their own tags; when
// either is deleted the newer record date wins whole. Run after every add, change, delete and
// after a file has been read into the table beside what was there.
#include <cstdint>
#include <string_view>

#include "store/SecretTable.h"

namespace quorvel {

// Case-insensitive order of names; a prefix sorts first. <0, 0 or >0.
int CompareNamesNoCase(const SecretString* a, const SecretString* b);
int CompareViewsNoCase(std::string_view a, std::string_view b);

// Sorts records 1 .. count by name and merges equal names. O(n log n).
void SortAndMergeTable(SecretTable& table);

}  // namespace quorvel
