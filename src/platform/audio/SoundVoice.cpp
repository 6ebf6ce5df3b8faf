// A voice's record of what it played, the replay a spectrum reads, and the exact skip of a
// voice that is not mixed.
#include "platform/audio/SoundVoice.h"

#include <algorithm>
#include <cmath>

void SoundVoice::played(const std::shared_ptr<const AudioClip>& from, double startCursor, double step, float gain, bool loop,
                        size_t frames) {
    if (frames == 0) return;
    if (count_ == stretches_.size()) {
        // Full: straighten the ring into a larger one (only while the record grows to its size).
        std::vector<Stretch> grown(std::max<size_t>(8, 2 * stretches_.size()));
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(stretches_[(head_ + i) % stretches_.size()]);
        stretches_ = std::move(grown);
        head_ = 0;
    }
    Stretch& s = stretches_[(head_ + count_) % stretches_.size()];
    if (s.clip != from) s.clip = from;
    s.first = written;
    s.cursor = startCursor;
    s.step = step;
    s.gain = gain;
    s.frames = uint32_t(frames);
    s.loop = loop;
    ++count_;
    written += frames;
    ++mixStamp;
    // The oldest stretch goes once the newer ones cover what the longest read needs.
    while (count_ > 1 && written - at(1).first >= HistoryFrames) {
        head_ = (head_ + 1) % stretches_.size();
        --count_;
    }
}

void SoundVoice::restart() {
    heard = -1;
    ++starts_;
    head_ = 0;
    count_ = 0;
    written = 0;
    cursor = 0;
    ++mixStamp;
}

void SoundVoice::replay(std::span<float> out, int channel) const {
    const uint64_t n = out.size();
    const uint64_t from = written > n ? written - n : 0;  // the output frame out[0] shows
    const size_t offset = size_t(n - (written - from));   // silence before the start
    std::fill(out.begin(), out.begin() + ptrdiff_t(offset), 0.0f);
    replayFrames(out.data() + offset, from, written, channel);
}

void SoundVoice::replayWindow(int channel) {
    const uint64_t n = window.size();
    if (windowStart == starts_ && windowChannel == channel && written >= windowWritten && written - windowWritten < n) {
        const size_t fresh = size_t(written - windowWritten);
        std::copy(window.begin() + ptrdiff_t(fresh), window.end(), window.begin());
        replayFrames(window.data() + (n - fresh), written - fresh, written, channel);
    } else {
        replay(window, channel);
    }
    windowStart = starts_;
    windowChannel = channel;
    windowWritten = written;
}

void SoundVoice::replayFrames(float* out, uint64_t from, uint64_t to, int channel) const {
    std::fill(out, out + size_t(to - from), 0.0f);
    for (size_t i = 0; i < count_; ++i) {
        const Stretch& s = at(i);
        const uint64_t end = std::min<uint64_t>(s.first + s.frames, to);
        if (end <= from || s.first >= to || !s.clip) continue;
        // A stretch begun before `from` is skipped to it, exactly as it played.
        uint64_t first = s.first;
        double cursor = s.cursor;
        if (first < from) {
            const voice::Advance a = voice::skip(cursor, s.step, double(s.clip->frames()), s.loop, size_t(from - first));
            if (a.ended) continue;
            cursor = a.cursor;
            first = from;
        }
        float* into = out + size_t(first - from);
        voice::playChannel(*s.clip, cursor, s.step, s.gain, s.loop, size_t(end - first), channel, into);
    }
}

namespace voice {

Advance skip(double cursor, double step, double length, bool loop, size_t frames) {
    size_t done = 0;
    while (done < frames) {
        // Within one binade [2^(e-1), 2^e) every double is a multiple of the same ulp u, so
        // adding step rounds the same way each time: by r, step rounded to a multiple of u
        // (a tie would round by turns, and is stepped one by one). Runs of such additions
        // are one multiplication, exact while the sum stays in the binade and short of the end.
        if (cursor > 0 && step > 0) {
            int e = 0;
            std::frexp(cursor, &e);
            const double top = std::ldexp(1.0, e);
            const double u = std::ldexp(1.0, e - 53);
            const double q = step / u;
            const double whole = std::floor(q);
            if (q - whole != 0.5) {
                const double r = (q - whole < 0.5 ? whole : whole + 1) * u;
                const double limit = std::min(top, length);
                if (r > 0 && cursor + r < limit) {
                    double k = std::floor((limit - cursor) / r);
                    while (k > 0 && cursor + k * r >= limit) --k;
                    while (cursor + (k + 1) * r < limit) ++k;
                    k = std::min(k, double(frames - done));
                    if (k >= 1) {
                        cursor += k * r;
                        done += size_t(k);
                        continue;
                    }
                }
            }
        }
        // One frame as the mix plays it.
        cursor += step;
        ++done;
        if (cursor >= length) {
            if (!loop) return {0, done, true};
            cursor = std::fmod(cursor, length);
        }
    }
    return {cursor, frames, false};
}

}  // namespace voice
