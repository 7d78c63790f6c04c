"""Prints the ratio table of a benchmark run: ours / the peer per operation and
catalogue size, from Google Benchmark's JSON output (bench/run writes it), the medians
where the runs were repeated. The peer is the run's other side: SQLite for the storage
benchmarks, the floor for the operations, the first start for the import."""
import json
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def shown(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:8.2f} {unit}"
    return f"{seconds / 1e-9:8.0f} ns"


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = {}
    peaks = {}  # the peak memory of the runs that measure it
    order = []
    rank = {}  # operation: its first registration
    # With --benchmark_repetitions, each run's median stands for it.
    medians = any(run.get("aggregate_name") == "median" for run in runs)
    for run in runs:
        if run.get("error_occurred"):
            continue
        if (run.get("run_type") == "aggregate") != medians:
            continue
        if medians and run.get("aggregate_name") != "median":
            continue
        op, side, size = run["run_name"].split("/")[:3]
        key = (op, int(size))
        if key not in times:
            times[key] = {}
            order.append(key)
        registered = run.get("family_index", len(rank))
        rank[op] = min(rank.get(op, registered), registered)
        times[key][side] = run["real_time"] * UNITS[run["time_unit"]]
        if "peak_MB" in run:
            peaks.setdefault(key, {})[side] = run["peak_MB"]

    # Size by size, the operations in the order they were registered in: interleaved
    # runs come in any order.
    order.sort(key=lambda key: (key[1], rank[key[0]]))

    print()
    peers = sorted({side for t in times.values() for side in t if side != "reelix"})
    if len(peers) > 1:
        print_per_peer(times, order, peers)
    else:
        print_ratios(times, order, peers)
    print_peaks(peaks, order)


def print_ratios(times, order, peers):
    peer_name = "/".join(peers) or "peer"
    print(f"{'operation':<16} {'records':>9} {'reelix':>11} {peer_name:>11} {'ratio':>7}")
    over = 0
    for op, size in order:
        t = times[(op, size)]
        ours = shown(t["reelix"]) if "reelix" in t else "-"
        other = next((t[side] for side in peers if side in t), None)
        peer = shown(other) if other is not None else "-"
        ratio = ""
        if "reelix" in t and other is not None:
            r = t["reelix"] / other
            ratio = f"{r:7.2f}" + ("  over 1" if r > 1.0 else "")
            over += r > 1.0
        print(f"{op:<16} {size:>9} {ours:>11} {peer:>11} {ratio}")
    print(f"\n{over} ratio(s) over 1.0")


def print_peaks(peaks, order):
    """Peak memory beside the peer's, where the runs measured it."""
    if not peaks:
        return
    print(f"\n{'peak memory':<16} {'records':>9} {'reelix':>11} {'peer':>11} {'ratio':>7}")
    for op, size in order:
        p = peaks.get((op, size))
        if not p or "reelix" not in p:
            continue
        other = next((v for side, v in sorted(p.items()) if side != "reelix"), None)
        ours = f"{p['reelix']:8.1f} MB"
        peer = f"{other:8.1f} MB" if other is not None else "-"
        ratio = f"{p['reelix'] / other:7.2f}" if other else ""
        print(f"{op:<16} {size:>9} {ours:>11} {peer:>11} {ratio}")


def print_per_peer(times, order, peers):
    """One time and one ratio per peer: a run measured against more than one side."""
    head = f"{'operation':<16} {'records':>9} {'reelix':>11}"
    for peer in peers:
        head += f" {peer:>11} {'ratio':>7}"
    print(head)
    for op, size in order:
        t = times[(op, size)]
        line = f"{op:<16} {size:>9} {shown(t['reelix']) if 'reelix' in t else '-':>11}"
        for peer in peers:
            if peer in t:
                ratio = f"{t['reelix'] / t[peer]:7.2f}" if "reelix" in t else "-"
                line += f" {shown(t[peer]):>11} {ratio:>7}"
            else:
                line += f" {'-':>11} {'':>7}"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])
