// Start-up of the computer player: reading and decoding the evaluation data and building every
// process-wide table once, and the status the app queries afterwards.
//
//   setAssetReader(reader)  the app hands in its file access before the engine is created;
//                           the reader returns a file's whole bytes, or nullopt when missing
//   loadComputerPlayer(random)  the engine's start-up: read EVALUATION_ASSET, decode it and
//                           call initComputerPlayer(clock seed, DEFAULT_TABLE_BITS, stream,
//                           random); the decoded bytes are released before it returns
//   initComputerPlayer(seedFromClock, tableBits, stream, random)   the one-time initialiser;
//                           `random` is the game's random source, which it seeds
//   computerPlayerStatus()  READY, or why the data could not be used
//
// A failure never stops the rest of start-up: the random source and the transposition table
// are set up whatever the data, and the evaluation answers 0 until a good file is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ai/DataStatus.h"

constexpr const char* EVALUATION_ASSET = "title.ccz";
constexpr std::uint32_t FIXED_SEED = 1;  // the random source's seed when not seeded from the clock

using AssetReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

void setAssetReader(AssetReader reader);
class RandomSource;

DataStatus loadComputerPlayer(RandomSource& random);
DataStatus initComputerPlayer(bool seedFromClock, int tableBits,
                              std::span<const std::uint8_t> stream, RandomSource& random);
DataStatus computerPlayerStatus();

// A reader over the files of a directory (tools, tests and benchmarks; the app has its own).
AssetReader directoryReader(const std::string& directory);
