/*
 * Hands out blocks of a single arena by scanning use flags, so taking or releasing a slot only
 * changes bookkeeping.
 */
#include "ai/CoefficientPool.h"

#include <new>

static_assert(BLOCK_BYTES == 334530);

bool CoefficientPool::reserve(int slots) {
    for (bool& used : used) used = false;
    slotCount = 0;
    if (slots < 0 || slots > POOL_SLOT_LIMIT) return false;
    // The arena only grows; the old one is freed before the larger is requested, so the two never
    // coexist.
    if (slots > allocated) {
        arena.reset();
        allocated = 0;
        highWater = 0;
        // Left uninitialised on purpose: untouched pages cost no resident memory.
        arena.reset(new (std::nothrow) std::int16_t[std::size_t(slots) * BLOCK_VALUES]);
        if (!arena) return false;
        allocated = slots;
    }
    slotCount = slots;
    return true;
}

int CoefficientPool::take() {
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!used[slot]) {
            used[slot] = true;
            // release() leaves this mark alone, since a freed block's pages stay resident.
            if (slot >= highWater) highWater = slot + 1;
            return slot;
        }
    }
    return NO_SLOT;
}

void CoefficientPool::release(int slot) {
    // NO_SLOT and slots beyond the current reservation are ignored.
    if (slot >= 0 && slot < slotCount) used[slot] = false;
}

int CoefficientPool::slotsInUse() const {
    int count = 0;
    for (int slot = 0; slot < slotCount; ++slot) count += used[slot];
    return count;
}
