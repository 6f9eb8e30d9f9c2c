/*
 * Replays stored fuzz inputs through LLVMFuzzerTestOneInput under gtest, so the fuzz target's
 * checks run in the ordinary test build. storedInputs gathers every readable file from three
 * folders under the source tree. One test runs each file as it is. The other derives 3000 inputs
 * from them by seeded truncation, token insertion, deletion and byte overwrites. A broken property
 * aborts the process inside the target.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdint>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

const QString kFolder = QStringLiteral(QUORLEN_SOURCE_DIR "/tests/foundation/catalogue/");

void run(const QByteArray &bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                           std::size_t(bytes.size()));
}

QList<QByteArray> storedInputs()
{
    QList<QByteArray> inputs;
    for (const QString &folder : {QStringLiteral("data"), QStringLiteral("fuzz_seeds"),
                                  QStringLiteral("fuzz-regressions")})
        for (const QFileInfo &info : QDir(kFolder + folder).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            // A file that cannot be opened is skipped silently.
            if (f.open(QIODevice::ReadOnly))
                inputs.append(f.readAll());
        }
    return inputs;
}

// Every input the fuzzer ever found a fault with, and the seed files.
TEST(CatalogueFuzz, StoredInputsPass)
{
    const QList<QByteArray> inputs = storedInputs();
    // An empty list, for example from a wrong kFolder, would otherwise pass without running
    // anything.
    ASSERT_FALSE(inputs.isEmpty());
    for (const QByteArray &input : inputs)
        run(input);
}

// A short, fixed and repeatable search: the seeds cut, spliced and sprinkled
// with the characters that matter to the format.
TEST(CatalogueFuzz, BoundedMutationsPass)
{
    const QList<QByteArray> seeds = storedInputs();
    const QList<QByteArray> tokens = {
        "[",      "]",        "=",          "\t",           "\r\n", "\n",   "\r",
        ":",      "-1",       "2147483648", "&HFFFF",       "8,5",  "row:", "rows=",
        "[Data]", "[layout]", "\xC3",       "\xE2\x80\xA8", "\x96"};
    // The fixed seed gives the same 3000 inputs on every run, so a failure repeats.
    QRandomGenerator random(1214);
    for (int i = 0; i < 3000; ++i) {
        QByteArray input = seeds[int(random.bounded(int(seeds.size())))];
        const int edits = int(random.bounded(1, 8));
        // The loop stops once the input is empty, because bounded() needs a size above zero.
        for (int e = 0; e < edits && !input.isEmpty(); ++e) {
            const int at = int(random.bounded(int(input.size())));
            switch (random.bounded(4)) {
            case 0:
                input.truncate(at);
                break;
            case 1:
                input.insert(at, tokens[int(random.bounded(int(tokens.size())))]);
                break;
            case 2:
                // A length past the end removes only the tail, e.g. at 10 of 12 bytes removes 2.
                input.remove(at, int(random.bounded(1, 40)));
                break;
            default:
                input[at] = char(random.bounded(256));
            }
        }
        run(input);
    }
}

} // namespace
