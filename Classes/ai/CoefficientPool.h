// Storage for the stages' coefficient blocks (PatternTables.h: BLOCK_VALUES int16 each).
//
// The loader reserves one arena for as many blocks as its stage list can hold at once, so no
// block is ever allocated during a search; a block's pages become resident only when its
// slot is first filled. Slots are taken lowest free first and released by the evaluation when
// a ply is left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ai/PatternTables.h"

constexpr int POOL_SLOT_LIMIT = 200;
constexpr int NO_SLOT = -1;
constexpr std::size_t BLOCK_BYTES = BLOCK_VALUES * sizeof(std::int16_t);

class CoefficientPool {
public:
    // Room for `slots` blocks, all free; false (and no room) when the memory is not there.
    bool reserve(int slots);
    int take();  // the lowest free slot, or NO_SLOT when all are used
    void release(int slot);
    std::int16_t* block(int slot) { return arena.get() + std::size_t(slot) * BLOCK_VALUES; }

    int capacity() const { return slotCount; }
    int slotsInUse() const;
    int slotsEverUsed() const { return highWater; }  // blocks whose pages may be resident

private:
    std::unique_ptr<std::int16_t[]> arena;
    int slotCount = 0;
    int allocated = 0;
    int highWater = 0;
    bool used[POOL_SLOT_LIMIT] = {};
};

