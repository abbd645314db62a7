"""What a unit of each step's work costs, in seconds of one process, as measured by a full run
on a 15-core machine, and each step's work for a plan of sizes: --budget plans from them."""

COST_LABEL_GAME = 0.19  # a record game solved from 20 empties
COST_POSITION_CHUNK = 0.49  # a chunk of 64 generated games, with its share of the last pass
COST_POSITION_LABEL = 0.0028  # a generated position solved (18 empties) or searched (depth 6)
COST_FIT_SAMPLE_PASS = 0.66e-6  # a sample through one conjugate-gradient iteration
COST_CUT_POSITION = 0.93  # a cut statistics position: depth-12 search, solved from 24 empties
COST_AGREE_POSITION = 1.6  # selective against full width at depths 10 and 12
COST_BOOK = 3000.0  # every round of the book's checks
COST_MATCH_GAME = 3.5  # a level-100 game (each side a process)
COST_SEARCH_POSITION = 16.0  # a 24-empty position and every move of it solved
COST_RECORDS_PER_JOB = 3  # reading the archives, counted per job so that it does not scale
POSITIONS_PER_CHUNK = 1660  # distinct positions a chunk of generated games gives
LABELLED_PER_GAME = 60  # labelled positions of a record game
SEARCHED_SHARE = 0.47  # generated positions above the exact labels' empties, searched
CUT_PLIES = range(4, 57)  # the plies of the cut statistics' positions
AGREE_RUNS = 1 + 3  # the current tables and one candidate per margin width
STRENGTH_MATCHES = 2  # trained against the first evaluation, and against the data before
LADDER_MATCHES = 5


def fit_count(spacings, ridges):
    """Fits the fit step makes: the uniform plans, then the best and the mixed one per penalty."""
    return len(spacings) + 2 * len(ridges)


def samples(plan, record_games):
    label_games = plan["label_games"] or record_games
    return label_games * LABELLED_PER_GAME + plan["position_chunks"] * POSITIONS_PER_CHUNK


# Each step's work: seconds of one process for a plan, the records' game count and the jobs.
def records(plan, record_games, jobs):
    return COST_RECORDS_PER_JOB * jobs


def label(plan, record_games, jobs):
    return (plan["label_games"] or record_games) * COST_LABEL_GAME


def positions(plan, record_games, jobs):
    return plan["position_chunks"] * COST_POSITION_CHUNK


def position_labels(plan, record_games, jobs):
    return plan["position_chunks"] * POSITIONS_PER_CHUNK * COST_POSITION_LABEL


def fit(plan, record_games, jobs):
    return (fit_count(plan["stage_spacings"], plan["ridges"]) * plan["iterations"]
            * samples(plan, record_games) * COST_FIT_SAMPLE_PASS)


def relabel(plan, record_games, jobs):
    return plan["label_rounds"] * (plan["position_chunks"] * POSITIONS_PER_CHUNK * SEARCHED_SHARE
                                   * COST_POSITION_LABEL
                                   + plan["iterations"] * samples(plan, record_games) * COST_FIT_SAMPLE_PASS)


def cuts(plan, record_games, jobs):
    return (len(CUT_PLIES) * plan["cut_positions"] * COST_CUT_POSITION
            + AGREE_RUNS * plan["agree_positions"] * COST_AGREE_POSITION)


def book(plan, record_games, jobs):
    return COST_BOOK


def report(plan, record_games, jobs):
    return ((STRENGTH_MATCHES * plan["strength_games"] + LADDER_MATCHES * plan["ladder_games"]) * COST_MATCH_GAME
            + plan["search_positions"] * COST_SEARCH_POSITION)
