#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/RoomClient.h"

namespace gx {

// Latencies in 10 µs buckets up to 100 ms (the last bucket holds everything slower).
struct LatencyHistogram {
    static constexpr size_t kBuckets = 10000;
    std::vector<uint64_t> counts = std::vector<uint64_t>(kBuckets, 0);
    uint64_t total = 0;

    void Add(double seconds) {
        auto bucket = static_cast<size_t>(std::max(0.0, seconds) * 1e5);
        counts[std::min(bucket, kBuckets - 1)]++;
        total++;
    }
    void Merge(const LatencyHistogram& other) {
        for (size_t i = 0; i < kBuckets; ++i) counts[i] += other.counts[i];
        total += other.total;
    }
    double PercentileMs(double p) const;
};

// One simulated player: connects, takes its place in a group of peers, then streams a car state.
class SimClient {
public:
    virtual ~SimClient() = default;
    virtual bool Start(const std::string& host, uint16_t port) = 0;
    virtual bool Ready() const = 0;  // in its group and able to stream
    virtual bool Alive() const = 0;  // still connected
    virtual void SendState(std::span<const uint8_t> payload) = 0;
    virtual void Service() = 0;
    virtual int Fd() const = 0;
    virtual void Stop() = 0;  // says goodbye, so the server is not left waiting for timeouts
    // Streams what the game streams on its send ticks: its car, and the room's traffic when it is
    // the room's master (room sims made with gameStreams only). Returns the messages sent.
    virtual int StreamGame() { return 0; }
    // What its socket has received (UDP and IP headers included), and the game streams among it.
    struct Received {
        uint64_t bytes = 0, datagrams = 0;
        uint64_t carStreams = 0, carPayload = 0, trafficStreams = 0, trafficPayload = 0;
        Received operator-(const Received& o) const {
            return {bytes - o.bytes,
                    datagrams - o.datagrams,
                    carStreams - o.carStreams,
                    carPayload - o.carPayload,
                    trafficStreams - o.trafficStreams,
                    trafficPayload - o.trafficPayload};
        }
    };
    virtual Received SocketReceived() const { return {}; }

    // Only states stamped in [recordFrom, recordUntil) are measured, wherever they arrive.
    uint64_t recordFrom = UINT64_MAX;
    uint64_t recordUntil = 0;
    uint64_t received = 0;
    LatencyHistogram* latency = nullptr;

protected:
    void Measure(std::span<const uint8_t> payload);
};

// Through the room service: one room per group, the first member creates it, each member owns
// one networked car and streams it unreliably.
std::unique_ptr<SimClient> MakeRoomSim(int index, int groupIndex, bool creator,
                                       std::shared_ptr<std::atomic<bool>> roomReady,
                                       bool gameStreams = false);
// Straight to the bare forwarder, which groups players by the index they connect with.
std::unique_ptr<SimClient> MakeBareSim(int groupIndex);

// The room a group of players meets in.
std::string LoadRoomName(int groupIndex);

// Monotonic nanoseconds, shared by senders and receivers (one process).
uint64_t NowNanos();

}  // namespace gx
