// Runs a fuzz target without a fuzzing engine: every file of the corpus folders given on the
// command line, then a bounded number of inputs mutated from them with a fixed seed, so a run is
// repeatable and ends by itself. Built with clang's -fsanitize=fuzzer instead, the same target
// runs under libFuzzer (cmake -DDV_LIBFUZZER=ON).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    long iterations = 20000;
    std::vector<std::vector<std::uint8_t>> seeds{{}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--iterations=", 0) == 0) {
            iterations = std::strtol(arg.c_str() + 13, nullptr, 10);
            continue;
        }
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(arg, ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());

    std::mt19937_64 rng(12345);
    for (long n = 0; n < iterations; ++n) {
        std::vector<std::uint8_t> input = seeds[rng() % seeds.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 5) {
                case 0:  // flip a byte
                    if (!input.empty()) input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
                    break;
                case 1:  // insert a byte
                    input.insert(input.begin() + static_cast<long>(input.empty() ? 0 : rng() % input.size()),
                                 static_cast<std::uint8_t>(rng()));
                    break;
                case 2:  // cut a piece
                    if (!input.empty()) {
                        auto at = rng() % input.size();
                        auto len = std::min<std::size_t>(input.size() - at, 1 + rng() % 16);
                        input.erase(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + len));
                    }
                    break;
                case 3:  // repeat a piece
                    if (!input.empty() && input.size() < 4096) {
                        auto at = rng() % input.size();
                        auto len = std::min<std::size_t>(input.size() - at, 1 + rng() % 32);
                        std::vector<std::uint8_t> piece(input.begin() + static_cast<long>(at),
                                                        input.begin() + static_cast<long>(at + len));
                        input.insert(input.begin() + static_cast<long>(at), piece.begin(), piece.end());
                    }
                    break;
                default:  // boundary values
                    if (!input.empty()) {
                        static const std::uint8_t kEdges[] = {0, 1, 0x7f, 0x80, 0xff, '.', '\n', '"', '{', '}'};
                        input[rng() % input.size()] = kEdges[rng() % sizeof kEdges];
                    }
            }
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz: %zu seeds, %ld mutated inputs, no crash\n", seeds.size(), iterations);
    return 0;
}
