// SPDX-License-Identifier: GPL-3.0-or-later
// A small mutation driver for the fuzz targets when no libFuzzer is at hand:
// it feeds every seed file, then a fixed number of mutated inputs (bit flips,
// byte changes, insertions, truncations, splices of two seeds). A crash or a
// sanitizer report ends the run with a failure, like libFuzzer would.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> readSeeds(const char* folder) {
    std::vector<Bytes> seeds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty())
        seeds.emplace_back();
    return seeds;
}

void run(const Bytes& input) {
    // Copy into an exactly sized buffer so that AddressSanitizer sees any read
    // past the end.
    std::vector<std::uint8_t> exact(input);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

Bytes mutate(const Bytes& seed, const std::vector<Bytes>& seeds, std::mt19937& rng) {
    Bytes out = seed;
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes; ++i) {
        switch (rng() % 6) {
        case 0:  // flip a bit
            if (!out.empty())
                out[rng() % out.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // set a byte to an interesting value
            if (!out.empty()) {
                static const std::uint8_t values[] = {0x00, 0xFF, 0x7F, 0x80, 0x7E, 0x7D, '0', 'F', '<', '"', '&', ';', '\r', '\n'};
                out[rng() % out.size()] = values[rng() % sizeof values];
            }
            break;
        case 2:  // insert a random byte
            out.insert(out.begin() + static_cast<long>(out.empty() ? 0 : rng() % (out.size() + 1)), static_cast<std::uint8_t>(rng()));
            break;
        case 3:  // truncate
            if (!out.empty())
                out.resize(rng() % out.size());
            break;
        case 4:  // erase a range
            if (out.size() > 2) {
                const std::size_t from = rng() % out.size();
                const std::size_t count = 1 + rng() % (out.size() - from);
                out.erase(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(from + count));
            }
            break;
        case 5: {  // splice the tail of another seed
            const Bytes& other = seeds[rng() % seeds.size()];
            if (!other.empty()) {
                const std::size_t cut = out.empty() ? 0 : rng() % out.size();
                out.resize(cut);
                const std::size_t from = rng() % other.size();
                out.insert(out.end(), other.begin() + static_cast<long>(from), other.end());
            }
            break;
        }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    const char* corpus = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::strtol(argv[++i], nullptr, 10);
        else
            corpus = argv[i];
    }
    const std::vector<Bytes> seeds = corpus ? readSeeds(corpus) : std::vector<Bytes>{Bytes{}};
    for (const Bytes& seed : seeds)
        run(seed);
    std::mt19937 rng(20261212);
    for (long i = 0; i < runs; ++i)
        run(mutate(seeds[rng() % seeds.size()], seeds, rng));
    std::printf("fuzz: %zu seeds, %ld mutated inputs, no failure\n", seeds.size(), runs);
    return 0;
}
