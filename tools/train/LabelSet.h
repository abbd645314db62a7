// All label files of a directory (chunk-*.bin), read in name order.
#pragma once

#include <string>
#include <vector>

#include "Labels.h"

namespace train {

bool readLabelDirectory(const std::string& dir, std::vector<LabelRecord>& out, int& files);

}  // namespace train
