/*
 * Fits the parameters of all stages together by preconditioned conjugate gradients, then rounds
 * them into a model. The constructor indexes the training samples; `solve` multiplies by the
 * position matrix row by row and by its transpose stage by stage, so the matrix itself is never
 * stored. The FINAL stage is not an unknown: its share is taken off the targets before the fit and
 * added back in `predict`. After `modelFromParameters` has limited the values, `clippedParameters`
 * finds which ones changed, in the form `setParameters` takes to hold them fixed in a further
 * solve.
 */
#include "PatternFit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>


namespace train {

namespace {

constexpr double DISC = 128.0;

// Runs body(begin, end, thread) over [0, n) split into `threads` parts.
template <class Body>
void parallelFor(std::size_t n, int threads, Body body) {
    threads = std::max(1, threads);
    if (threads == 1 || n < 1024) {
        body(std::size_t{0}, n, 0);
        return;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // Each part ends where the next begins, so nothing is skipped or done twice: n = 1030 over
        // 4 threads gives 0-257, 257-515, 515-772 and 772-1030.
        const std::size_t begin = n * t / threads, end = n * (t + 1) / threads;
        pool.emplace_back([=] { body(begin, end, t); });
    }
    // Callers pass lambdas that refer to their own locals, so every thread has to finish before
    // this returns.
    for (std::thread& th : pool) th.join();
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

// `apply` asks this before using a stage as an index, which keeps negative stages out of its
// pointer arithmetic.
bool fitted(int stage) {
    return stage >= 0 && stage != FINAL;
}

// The share of a ply's evaluation that the given ply-60 stage supplies.
double finalShare(const PlyMix& m) {
    return (m.lowerStage == FINAL ? m.lowerWeight : 0.0) +
           (m.upperStage == FINAL ? m.upperWeight : 0.0);
}

// The remainder drops the stage and leaves the position within its block. Base and parity terms
// are told apart because the ridge penalty does not apply to them.
bool isPatternParameter(std::size_t k) {
    const std::size_t local = k % STAGE_PARAMETERS;
    return local != BASE_PARAMETER && local != PARITY_PARAMETER;
}

}  // namespace

// Reduces a position to what the fit reads, so the board is not needed again. A target of -3 discs
// is stored as -384.
Sample makeSample(const GamePosition& p, double targetDiscs, bool validation) {
    Sample s;
    s.entries = useParameters(p);
    s.target = static_cast<float>(targetDiscs * DISC);
    s.finalSum = static_cast<std::int16_t>(finalStageSum(p));
    s.ply = static_cast<std::uint8_t>(p.ply());
    s.validation = validation;
    return s;
}

std::vector<Sample> samplesFromLabels(const std::vector<LabelRecord>& labels, int threads) {
    std::vector<Sample> samples(labels.size());
    parallelFor(labels.size(), threads, [&](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i) {
            // Each thread writes only its own slots of a vector sized beforehand, so no lock is
            // needed and the samples keep the order of the labels.
            samples[i] =
                makeSample(positionOf(labels[i]), labels[i].score, labels[i].validation != 0);
        }
    });
    return samples;
}

// Only a reference to `samples` is kept: the vector must outlive this object and stay unchanged,
// since the indices built here point into it. `plan_` has to be initialised before `theta_`, whose
// size comes from it.
PatternFit::PatternFit(StagePlan plan, const std::vector<Sample>& samples)
    : plan_(std::move(plan)),
      samples_(samples),
      theta_(std::size_t(plan_.stageCount()) * STAGE_PARAMETERS, 0.0) {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (samples_[i].validation) continue;
        // The size before the push is the slot the next line fills. If sample 0 is for validation
        // and 1 and 2 are not, `training_` is {1, 2} and `byPly_` receives 0 and 1.
        byPly_[samples_[i].ply].push_back(static_cast<std::uint32_t>(training_.size()));
        training_.push_back(static_cast<std::uint32_t>(i));
    }
}

// One row of the matrix times `x`: the weighted sums of the fitted stages that this ply mixes. An
// entry that occurs twice in the position is added twice, matching how `spreadByStage` adds it.
double PatternFit::apply(const std::vector<double>& x, const Sample& s) const {
    const PlyMix& m = plan_.mix(s.ply);
    auto stageSum = [&](int stage) {
        const double* t = x.data() + std::size_t(stage) * STAGE_PARAMETERS;
        double sum = t[BASE_PARAMETER] + (s.ply % 2 ? t[PARITY_PARAMETER] : 0.0);
        for (std::uint32_t e : s.entries) sum += t[e];
        return sum;
    };
    double v = 0;
    if (fitted(m.lowerStage)) v += m.lowerWeight * stageSum(m.lowerStage);
    if (fitted(m.upperStage)) v += m.upperWeight * stageSum(m.upperStage);
    return v;
}

double PatternFit::predict(const Sample& s) const {
    const PlyMix& m = plan_.mix(s.ply);
    return apply(theta_, s) + finalShare(m) * s.finalSum;
}

void PatternFit::multiply(const std::vector<double>& x, std::vector<double>& out,
                          int threads) const {
    out.resize(training_.size());
    parallelFor(training_.size(), threads, [&](std::size_t begin, std::size_t end, int) {
        for (std::size_t j = begin; j < end; ++j) out[j] = apply(x, samples_[training_[j]]);
    });
}

void PatternFit::spreadByStage(const std::function<double(std::size_t)>& weightOf,
                               std::vector<double>& out, int threads, bool squared) const {
    // Each stage's block is summed by one thread, over the positions of the plies that read
    // the stage, in a fixed order: the same sums whatever the thread count.
    out.assign(theta_.size(), 0.0);
    const int stages = plan_.stageCount();
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter gives each stage to exactly one thread, so no two threads write to
        // the same block of `out`.
        for (int k = next++; k < stages; k = next++) {
            double* a = out.data() + std::size_t(k) * STAGE_PARAMETERS;
            for (int ply = 0; ply <= MAX_PLY; ++ply) {
                const PlyMix& m = plan_.mix(ply);
                const double w = m.lowerStage == k   ? m.lowerWeight
                                 : m.upperStage == k ? m.upperWeight
                                                     : 0.0;
                if (w == 0.0) continue;
                // The squared form serves the diagonal of the normal matrix, where a coefficient
                // of 0.25 contributes 0.0625.
                const double scale = squared ? w * w : w;
                for (std::uint32_t j : byPly_[ply]) {
                    const Sample& s = samples_[training_[j]];
                    const double v = scale * weightOf(j);
                    a[BASE_PARAMETER] += v;
                    if (ply % 2) a[PARITY_PARAMETER] += v;
                    for (std::uint32_t e : s.entries) a[e] += v;
                }
            }
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too. Threads beyond the number of
    // stages would find nothing to claim.
    for (int t = 1; t < std::min(std::max(1, threads), stages); ++t) pool.emplace_back(work);
    work();
    for (std::thread& th : pool) th.join();
}

void PatternFit::multiplyTransposed(const std::vector<double>& r, std::vector<double>& out,
                                    int threads) const {
    // `r` has one value per training position, in the order of `training_`, just as `multiply`
    // writes its result.
    spreadByStage([&](std::size_t j) { return r[j]; }, out, threads, false);
}

// Minimises the squared prediction errors plus the penalty on table entries. It starts from the
// current `theta_`, so a second call carries on from the first or from what `setParameters`
// supplied.
void PatternFit::solve(const FitSettings& settings,
                       const std::function<void(int, double)>& progress) {
    const int threads = settings.threads;
    const std::size_t n = theta_.size();
    std::vector<double> penalty(n);
    for (std::size_t k = 0; k < n; ++k) penalty[k] = isPatternParameter(k) ? settings.ridge : 0.0;

    // Right-hand side: targets less the given ply-60 share.
    std::vector<double> b(training_.size());
    for (std::size_t j = 0; j < training_.size(); ++j) {
        const Sample& s = samples_[training_[j]];
        const PlyMix& m = plan_.mix(s.ply);
        // With a target of 384, a FINAL share of 0.25 and a `finalSum` of 400, the fitted stages
        // are left to explain 284.
        b[j] = s.target - finalShare(m) * s.finalSum;
    }

    // Jacobi preconditioner: the diagonal of the normal matrix (repeats within a position
    // counted once each, which is near enough for a preconditioner).
    std::vector<double> diagonal;
    spreadByStage([](std::size_t) { return 1.0; }, diagonal, threads, true);
    for (std::size_t k = 0; k < n; ++k) diagonal[k] += penalty[k];
    // Fixed parameters stay out of the search: their gradient and steps are zero.
    const bool anyFixed = !fixed_.empty();
    auto precondition = [&](std::vector<double>& r, std::vector<double>& z) {
        z.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Clearing the residual as well as the step keeps a fixed parameter out of `rz` and of
            // every search direction, so `theta_` never moves there.
            if (anyFixed && fixed_[k]) r[k] = 0;
            // A parameter that no training position reads and that has no penalty has a zero
            // diagonal; it gets no step instead of a division by zero.
            z[k] = diagonal[k] > 0 ? r[k] / diagonal[k] : 0.0;
        }
    };
    std::vector<double> ax, normal;
    auto normalTimes = [&](const std::vector<double>& x, std::vector<double>& out) {
        // The normal matrix is applied as two passes over the positions, A and then its transpose,
        // with the ridge term added last. `ax` is scratch space reused between calls.
        multiply(x, ax, threads);
        multiplyTransposed(ax, out, threads);
        for (std::size_t k = 0; k < n; ++k) out[k] += penalty[k] * x[k];
    };

    // r = A'b - N theta
    std::vector<double> r;
    multiplyTransposed(b, r, threads);
    normalTimes(theta_, normal);
    for (std::size_t k = 0; k < n; ++k) r[k] -= normal[k];
    std::vector<double> z, p, q;
    precondition(r, z);
    p = z;
    double rz = dot(r, z);
    const double first = std::sqrt(dot(r, r));
    // A zero starting gradient means `theta_` is already optimal; the test also protects the
    // division by `first` below.
    for (int it = 1; it <= settings.iterations && first > 0; ++it) {
        normalTimes(p, q);
        const double pq = dot(p, q);
        // `pq` is the curvature along `p`. Without positive curvature there is no minimum to step
        // to, and zero would break the division that follows.
        if (pq <= 0) break;
        const double alpha = rz / pq;
        for (std::size_t k = 0; k < n; ++k) {
            theta_[k] += alpha * p[k];
            // `q` already holds the normal matrix times `p`, so the residual is updated from it
            // without another pass over the data.
            r[k] -= alpha * q[k];
        }
        const double ratio = std::sqrt(dot(r, r)) / first;
        if (progress) progress(it, ratio);
        // The ratio is relative to the gradient at the start of this call, so a solve begun near
        // the optimum still has to reduce its own gradient by the full factor.
        if (ratio < settings.tolerance) break;
        precondition(r, z);
        const double rzNext = dot(r, z);
        // Mixing in this much of the old direction makes the new one conjugate to it, so progress
        // already made is not undone.
        const double beta = rzNext / rz;
        rz = rzNext;
        for (std::size_t k = 0; k < n; ++k) p[k] = z[k] + beta * p[k];
    }
}

// `theta` must hold one block of STAGE_PARAMETERS per stage of the plan, and `fixed`, unless
// empty, one flag per parameter. An empty `fixed` frees them all.
void PatternFit::setParameters(std::vector<double> theta, std::vector<bool> fixed) {
    theta_ = std::move(theta);
    fixed_ = std::move(fixed);
}

std::vector<double> PatternFit::meanAbsoluteError(bool validation) const {
    std::vector<double> sum(MAX_PLY + 2, 0.0), count(MAX_PLY + 2, 0.0);
    for (const Sample& s : samples_) {
        if ((s.validation != 0) != validation) continue;
        const double e = std::abs(predict(s) - s.target) / DISC;
        sum[s.ply] += e;
        count[s.ply] += 1;
        sum[MAX_PLY + 1] += e;
        count[MAX_PLY + 1] += 1;
    }
    // A ply without samples reports -1, which cannot be mistaken for an error of zero.
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] > 0 ? sum[i] / count[i] : -1.0;
    return sum;
}

int worstCaseSum(const ModelStage& stage) {
    // Even plies read the base alone and odd plies base plus parity: a base of 10 with a parity of
    // -30 gives 20 here.
    int total = std::max(std::abs(stage.baseTerm), std::abs(stage.baseTerm + stage.parityTerm));
    for (const PatternUse& use : PATTERN_USES) {
        const TableShape& shape = TABLE_SHAPES[use.table];
        int largest = 0;
        for (int i = 0; i < shape.entries; ++i) {
            largest = std::max(largest, std::abs(int(stage.values[shape.offset + i])));
        }
        // The largest entry is added once per use, so a table used several times counts that
        // often. Uses are maximised separately, even if no single position could combine those
        // entries.
        total += largest;
    }
    return total;
}

// `model` must have been made from the same `plan` and `theta`, because any difference from the
// rounded parameter is read as clipping. Base and parity are not examined, and unmarked entries of
// `values` keep their unrounded numbers.
std::vector<bool> clippedParameters(const StagePlan& plan, const std::vector<double>& theta,
                                    const EvalModel& model, std::vector<double>& values) {
    std::vector<bool> clipped(theta.size(), false);
    values = theta;
    for (int m = 0; m < plan.stageCount(); ++m) {
        const ModelStage& stage = model.stages[m];
        for (int k = PARITY_PARAMETER + 1; k < STAGE_PARAMETERS; ++k) {
            const std::size_t at = std::size_t(m) * STAGE_PARAMETERS + k;
            const TableEntry e = parameterEntry(k);
            const int written = stage.values[TABLE_SHAPES[e.table].offset + e.index];
            if (written != std::lround(theta[at])) {
                clipped[at] = true;
                values[at] = written;
            }
        }
    }
    return clipped;
}

EvalModel modelFromParameters(const StagePlan& plan, const std::vector<double>& theta,
                              const std::string& creator, int& clipped) {
    EvalModel model;
    model.creator = creator;
    clipped = 0;
    // The engine saturates the sum at its largest static score, so no bound on the sum is
    // needed: each value only has to fit the model's (the data file's) range.
    auto rounded = [&clipped](double v) {
        const long r = std::lround(v);
        const long c = std::clamp(r, long{MODEL_MIN_VALUE}, long{MODEL_MAX_VALUE});
        // The count is of values written, base and parity included. Where several table entries
        // map to one parameter, each of them adds one.
        clipped += c != r;
        return static_cast<int>(c);
    };
    for (int m = 0; m < plan.stageCount(); ++m) {
        const double* t = theta.data() + std::size_t(m) * STAGE_PARAMETERS;
        ModelStage stage;
        stage.ply = plan.plies()[m];
        stage.baseTerm = rounded(t[BASE_PARAMETER]);
        stage.parityTerm = rounded(t[PARITY_PARAMETER]);
        stage.values.resize(BLOCK_VALUES);
        for (int k = 0; k < PATTERN_TABLE_COUNT; ++k) {
            const TableShape& shape = TABLE_SHAPES[k];
            for (int i = 0; i < shape.entries; ++i) {
                stage.values[shape.offset + i] =
                    static_cast<std::int16_t>(rounded(t[tableParameter(PatternTable(k), i)]));
            }
        }
        model.stages.push_back(std::move(stage));
    }
    return model;
}

}  // namespace train
