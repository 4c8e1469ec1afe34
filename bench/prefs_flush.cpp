/*
 * Times how long a preference store takes to change a hundred keys and save them, in a temporary
 * folder of its own. The setters and Save both run inside the timed loop, while building the key
 * names and removing the folder stay outside it.
 */
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One autosave's worth of work: 100 keys of mixed kinds changed, then flushed in one transaction.
void FlushHundredChangedKeys(benchmark::State& state)
{
    const fs::path folder =
        fs::temp_directory_path() / ("pavondel-bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
    {
        keys.push_back("Key_" + std::to_string(i));
    }
    {
        // The inner scope destroys the store before its folder is removed below.
        engine::PreferenceStore store(folder);
        int32_t round = 0;
        for (auto _ : state)
        {
            // A new round gives the keys new values, so each pass has changes to save: key 3 gets
            // 103, then 203.
            ++round;
            for (int i = 0; i < 100; ++i)
            {
                switch (i % 3)
                {
                case 0:
                    store.SetInt(keys[i], round * 100 + i);
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(round) + 0.25f * static_cast<float>(i));
                    break;
                default:
                    store.SetString(keys[i], "{\"Id\":" + std::to_string(i) +
                                                 ",\"Round\":" + std::to_string(round) + "}");
                    break;
                }
            }
            if (!store.Save())
            {
                state.SkipWithError("the flush failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * 100);
    }
    fs::remove_all(folder);
}
BENCHMARK(FlushHundredChangedKeys)->Unit(benchmark::kMicrosecond);

} // namespace
