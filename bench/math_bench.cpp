// The engine's matrix and quaternion products and zkSinCos against straightforward references, over arrays of
// inputs so nothing folds to a constant. Compare each pair's time per item.
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/math/math.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Builds COUNT inputs once per benchmark, before the timed loop, then runs one operation over the
// whole array in each iteration. Within a pair both benchmarks call the same input builder, and
// the builders depend only on the index or on a fixed seed, so both sides work on identical
// values. Results go to an output array that is made visible to the optimizer after each pass, and
// the item count is iterations times COUNT, which turns the pass time into a time per single
// operation.
constexpr s32 COUNT = 1024;

// Each index gets three different angles and its own x translation, so neighbouring matrices
// differ and a product of two of them has no repeated operands to reuse.
std::vector<zkMatrix4> MakeMatrices() {
    std::vector<zkMatrix4> out(COUNT);
    for (s32 i = 0; i < COUNT; ++i) {
        zkMakeRotationMatrixEulerAngles(out[i], 0.01f * i, 0.02f * i, -0.03f * i);
        out[i].SetTranslation({1.0f * i, 2.0f, -3.0f});
    }
    return out;
}

std::vector<zkQuaternion> MakeQuats() {
    // The axis has unit length (0.36 + 0.64 = 1), so it needs no normalizing; only the angle
    // changes with the index.
    std::vector<zkQuaternion> out(COUNT);
    for (s32 i = 0; i < COUNT; ++i)
        zkMakeQuat(out[i], {0.0f, 0.6f, 0.8f}, 0.01f * i);
    return out;
}

// Textbook product: each element a dot product, written through a temporary for aliasing safety.
__attribute__((noinline)) void NaiveMultMatrices(zkMatrix4& out, const zkMatrix4& a, const zkMatrix4& b) {
    zkMatrix4 r;
    for (s32 i = 0; i < 4; ++i)
        for (s32 j = 0; j < 4; ++j) {
            // Row i of a times column j of b. The sum starts again for each element, and r keeps a
            // and b readable until all sixteen are done.
            f32 sum = 0.0f;
            for (s32 k = 0; k < 4; ++k)
                sum += a.e2[i][k] * b.e2[k][j];
            r.e2[i][j] = sum;
        }
    out = r;
}

// Scalar and vector parts: (pw qw - p.q, pw q + qw p + p x q).
__attribute__((noinline)) void NaiveMultQuat(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q) {
    // The dot and cross products are taken out first, then combined with the w terms. For p = (1,
    // 0, 0, 0) and q = (0, 1, 0, 0) in x, y, z, w order, dot is 0 and cz is 1, so the result is
    // (0, 0, 1, 0).
    const f32 dot = p.x * q.x + p.y * q.y + p.z * q.z;
    const f32 cx = p.y * q.z - p.z * q.y;
    const f32 cy = p.z * q.x - p.x * q.z;
    const f32 cz = p.x * q.y - p.y * q.x;
    // The four values are computed before out is assigned, so out may be the same object as p or
    // q.
    out = {p.w * q.x + q.w * p.x + cx, p.w * q.y + q.w * p.y + cy, p.w * q.z + q.w * p.z + cz, p.w * q.w - dot};
}

void BM_zkMultMatrices(benchmark::State& state) {
    const std::vector<zkMatrix4> m = MakeMatrices();
    std::vector<zkMatrix4> out(COUNT);
    for (auto _ : state) {
        // Each matrix is multiplied by its successor; the modulo wraps the last pair to (1023, 0)
        // instead of reading past the end.
        for (s32 i = 0; i < COUNT; ++i)
            zkMultMatrices(out[i], m[i], m[(i + 1) % COUNT]);
        // Passing out the pointer and then clobbering memory makes the compiler assume the array
        // is read, so the stores of each pass cannot be dropped.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_zkMultMatrices);

void BM_NaiveMultMatrices(benchmark::State& state) {
    const std::vector<zkMatrix4> m = MakeMatrices();
    std::vector<zkMatrix4> out(COUNT);
    for (auto _ : state) {
        // The reference is marked noinline, so its time per item includes a real call for each
        // product.
        for (s32 i = 0; i < COUNT; ++i)
            NaiveMultMatrices(out[i], m[i], m[(i + 1) % COUNT]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_NaiveMultMatrices);

void BM_zkMultQuat(benchmark::State& state) {
    const std::vector<zkQuaternion> q = MakeQuats();
    std::vector<zkQuaternion> out(COUNT);
    for (auto _ : state) {
        for (s32 i = 0; i < COUNT; ++i)
            zkMultQuat(out[i], q[i], q[(i + 1) % COUNT]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_zkMultQuat);

void BM_NaiveMultQuat(benchmark::State& state) {
    const std::vector<zkQuaternion> q = MakeQuats();
    std::vector<zkQuaternion> out(COUNT);
    for (auto _ : state) {
        for (s32 i = 0; i < COUNT; ++i)
            NaiveMultQuat(out[i], q[i], q[(i + 1) % COUNT]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_NaiveMultQuat);

// Angles in no particular order, as callers pass them.
std::vector<u16> MakeAngles() {
    std::vector<u16> out(COUNT);
    // The seed is local and fixed, so each call returns the same sequence and both sine and cosine
    // benchmarks see the same angles.
    u32 seed = 0x12345678u;
    for (u16& a : out)
        a = static_cast<u16>(zkRandom(65536, &seed));
    return out;
}

void BM_zkSinCos(benchmark::State& state) {
    const std::vector<u16> angles = MakeAngles();
    std::vector<f32> s(COUNT), c(COUNT);
    for (auto _ : state) {
        for (s32 i = 0; i < COUNT; ++i)
            zkSinCos(&s[i], &c[i], angles[i]);
        // Sine and cosine go to separate arrays, so both pointers must be exposed; otherwise the
        // work for one of them could be removed.
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_zkSinCos);

// The standard library's sine and cosine of the same angles in radians.
void BM_LibrarySinCos(benchmark::State& state) {
    const std::vector<u16> angles = MakeAngles();
    std::vector<f32> s(COUNT), c(COUNT);
    for (auto _ : state) {
        for (s32 i = 0; i < COUNT; ++i) {
            // The conversion to radians is inside the timed loop, so it counts towards the
            // library's time per item.
            const f32 radians = zkAngleToRadians(angles[i]);
            s[i] = std::sin(radians);
            c[i] = std::cos(radians);
        }
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_LibrarySinCos);

} // namespace
