// The evaluation fitted to labelled positions: the base, parity and canonical table entries
// of every stage at once, by least squares with a ridge penalty (conjugate gradients on the
// normal equations, matrix-free, over threads). Each position is predicted as the engine
// evaluates its ply: the mix of the stage below and the stage above (StagePlan), the ply-60
// stage taken as given.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "EvalModel.h"
#include "Features.h"
#include "Labels.h"
#include "StagePlan.h"

namespace train {

struct Sample {
    UseEntries entries;
    float target;           // evaluation units, 128 per disc, for the side to move
    std::int16_t finalSum;  // the ply-60 stage's sum for this position
    std::uint8_t ply;
    std::uint8_t validation;
};

Sample makeSample(const GamePosition& p, double targetDiscs, bool validation);
std::vector<Sample> samplesFromLabels(const std::vector<LabelRecord>& labels, int threads);

struct FitSettings {
    double ridge = 1.0;  // penalty per squared table entry, relative to one position
    int iterations = 200;
    double tolerance = 1e-6;  // stop when the gradient norm falls by this factor
    int threads = 1;
};

class PatternFit {
  public:
    PatternFit(StagePlan plan, const std::vector<Sample>& samples);

    // Fits on the training samples (validation ones are left out); reports each iteration.
    void solve(const FitSettings& settings,
               const std::function<void(int iteration, double gradientRatio)>& progress = {});

    // Starts the next solve from these parameters; those marked fixed keep their values.
    void setParameters(std::vector<double> theta, std::vector<bool> fixed = {});

    // The fitted evaluation of a sample, in evaluation units.
    double predict(const Sample& s) const;
    const StagePlan& plan() const { return plan_; }
    const std::vector<double>& parameters() const { return theta_; }

    // Mean absolute error in discs over the chosen split, by ply (entry 61 = all plies).
    std::vector<double> meanAbsoluteError(bool validation) const;

  private:
    double apply(const std::vector<double>& x, const Sample& s) const;
    void multiply(const std::vector<double>& x, std::vector<double>& out, int threads) const;
    void multiplyTransposed(const std::vector<double>& r, std::vector<double>& out,
                            int threads) const;
    // out = sum over training positions j of weightOf(j) times each stage's share (squared
    // when asked) at every parameter the position reads.
    void spreadByStage(const std::function<double(std::size_t)>& weightOf, std::vector<double>& out,
                       int threads, bool squared) const;

    StagePlan plan_;
    const std::vector<Sample>& samples_;
    std::vector<std::uint32_t> training_;                        // indices of the training samples
    std::array<std::vector<std::uint32_t>, MAX_PLY + 1> byPly_;  // positions in training_, by ply
    std::vector<double> theta_;
    std::vector<bool> fixed_;
};

// The fitted parameters as a model file's stages, rounded; values beyond the model's range
// are clipped to it and counted in `clipped`. The sum needs no bound: the engine saturates it
// at its largest static score (ai/Evaluation.cpp).
EvalModel modelFromParameters(const StagePlan& plan, const std::vector<double>& theta,
                              const std::string& creator, int& clipped);

// The largest |sum| any position can give with a stage's values: constant plus entries.
int worstCaseSum(const ModelStage& stage);

// The parameters that a model written from `theta` clips, and the values it gives them.
std::vector<bool> clippedParameters(const StagePlan& plan, const std::vector<double>& theta,
                                    const EvalModel& model, std::vector<double>& values);

}  // namespace train
