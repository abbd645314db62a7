"""What the pipeline's tests share: game records made up here (random legal games, so that no
data folder is needed), a small run of the pipeline and the bytes of its chunk outputs."""

import os
import random
import subprocess
import sys

TESTS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(TESTS)))
SCRIPT = os.path.join(ROOT, "tools", "train", "run-pipeline")
sys.path.insert(0, os.path.join(ROOT, "tools", "train"))

SIDE = 8
DIRECTIONS = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
BLACK, WHITE = 1, 2
RECORD_GAMES = 150  # three label chunks of 64 games, the last one short
# Small enough to run in seconds, with every chunked step of the pipeline in it.
SMALL_RUN = ["--steps", "records,label,positions,position-labels", "--solve-empties", "12",
             "--position-chunks", "6", "--position-exact-empties", "12", "--position-depth", "3",
             "--jobs", "2", "--iterations", "10"]


def flips(board, x, y, side):
    if board[y][x]:
        return []
    other = 3 - side
    turned = []
    for dx, dy in DIRECTIONS:
        run, cx, cy = [], x + dx, y + dy
        while 0 <= cx < SIDE and 0 <= cy < SIDE and board[cy][cx] == other:
            run.append((cx, cy))
            cx, cy = cx + dx, cy + dy
        if run and 0 <= cx < SIDE and 0 <= cy < SIDE and board[cy][cx] == side:
            turned += run
    return turned


def random_game(rng):
    """A random legal game to its end: its moves ("f5" ...) and the final disc counts."""
    board = [[0] * SIDE for _ in range(SIDE)]
    board[3][3] = board[4][4] = WHITE
    board[3][4] = board[4][3] = BLACK
    side, moves, passes = BLACK, [], 0
    while passes < 2:
        legal = [(x, y) for y in range(SIDE) for x in range(SIDE) if flips(board, x, y, side)]
        if not legal:
            passes += 1
        else:
            passes = 0
            x, y = rng.choice(legal)
            for cx, cy in flips(board, x, y, side):
                board[cy][cx] = side
            board[y][x] = side
            moves.append("abcdefgh"[x] + str(y + 1))
        side = 3 - side
    count = lambda s: sum(row.count(s) for row in board)
    return moves, count(BLACK), count(WHITE)


def write_records(folder, games=RECORD_GAMES, seed=1):
    """An archive of random games in the records' tagged form: folder/wthor/TEST.pgn."""
    rng = random.Random(seed)
    os.makedirs(os.path.join(folder, "wthor"), exist_ok=True)
    parts = []
    for _ in range(games):
        moves, black, white = random_game(rng)
        parts.append(f'[Event "Test"]\n[Result "{black}-{white}"]\n')
        for n in range(0, len(moves), 2):
            parts.append(f"{n // 2 + 1}. " + " ".join(m.upper() for m in moves[n:n + 2]) + "\n")
    with open(os.path.join(folder, "wthor", "TEST.pgn"), "w") as f:
        f.write("".join(parts))


def run_pipeline(build, data, cache, *extra, environment=None):
    """The small run; its output when it fails is in the assertion's message."""
    done = subprocess.run([sys.executable, SCRIPT, "--build", build, "--no-build", "--data", data,
                           "--cache", cache, *SMALL_RUN, *extra],
                          capture_output=True, text=True, env=environment)
    if done.returncode != 0:
        raise AssertionError(f"run-pipeline failed ({done.returncode}):\n{done.stderr[-4000:]}")
    return done.stderr


CHUNK_FOLDERS = ("labels-e12", "positions", "position-labels")


def chunk_outputs(games_folder, chunks_folder):
    """The run's outputs, by name: the games file and every chunk file of the chunked steps."""
    files = {"games.txt": os.path.join(games_folder, "games.txt")}
    for folder in CHUNK_FOLDERS:
        for name in sorted(os.listdir(os.path.join(chunks_folder, folder))):
            if name.endswith(".bin"):
                files[f"{folder}/{name}"] = os.path.join(chunks_folder, folder, name)
    result = {}
    for key, path in files.items():
        with open(path, "rb") as f:
            result[key] = f.read()
    return result
