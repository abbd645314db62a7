#include "ai/CoefficientPool.h"

#include <new>

static_assert(BLOCK_BYTES == 334530);

CoefficientPool coefficientPool;

bool CoefficientPool::reserve(int slots) {
    for (bool& used : used_) used = false;
    capacity_ = 0;
    if (slots < 0 || slots > POOL_SLOT_LIMIT) return false;
    if (slots > allocated_) {
        arena_.reset();
        allocated_ = 0;
        highWater_ = 0;
        // Left uninitialised on purpose: untouched pages cost no resident memory.
        arena_.reset(new (std::nothrow) std::int16_t[std::size_t(slots) * BLOCK_VALUES]);
        if (!arena_) return false;
        allocated_ = slots;
    }
    capacity_ = slots;
    return true;
}

int CoefficientPool::take() {
    for (int slot = 0; slot < capacity_; ++slot) {
        if (!used_[slot]) {
            used_[slot] = true;
            if (slot >= highWater_) highWater_ = slot + 1;
            return slot;
        }
    }
    return NO_SLOT;
}

void CoefficientPool::release(int slot) {
    if (slot >= 0 && slot < capacity_) used_[slot] = false;
}

int CoefficientPool::slotsInUse() const {
    int count = 0;
    for (int slot = 0; slot < capacity_; ++slot) count += used_[slot];
    return count;
}
