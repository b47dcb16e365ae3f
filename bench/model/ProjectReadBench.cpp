// Reading project files that are large in odd ways: white space between
// elements, one long comment, text of no meaning, as many robots or
// obstacles as the reader takes. The time should grow with the file's size
// only (16 MiB of anything within a few seconds). The counters
// "bytes_per_robot" and "bytes_per_obstacle" are the heap a read record
// takes, document freed.

#include "model/MessageSink.h"
#include "model/NumberLimits.h"
#include "model/ProjectDocument.h"
#include "model/XmlDocumentLoader.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <malloc.h>

#include <string>

namespace {

using namespace vandu;

class QuietSink : public MessageSink {
public:
    void showMessage(const std::string&, const std::string&) override {}
};

const std::string kRobot =
    "<robot><name>R</name><mass>0.1</mass><position><x>1</x><y>2</y><z>3</z></position>"
    "<wheels><wheel><mass>0.01</mass></wheel><wheel/><wheel/><wheel/></wheels>"
    "<motors><motor><redline>10</redline></motor><motor/></motors>"
    "<sensors><sensor number=\"0\">Right Touch Sensor</sensor></sensors></robot>";
const std::string kObstacle =
    "<obstacle><name>1</name><type>box</type><mesh type=\"builtin\">box.mesh</mesh><mass>0.05</mass>"
    "<position><x>10</x><y>0</y><z>20</z></position></obstacle>";

// Fills the project up to size bytes with the content that kind makes.
std::string project(int kind, std::size_t size) {
    const std::string head = "<vandusimulation><robots>" + kRobot + "</robots>";
    const std::string tail = "</vandusimulation>";
    const std::size_t room = size - head.size() - tail.size() - 16;
    switch (kind) {
    case 0:
        return head + std::string(room, '\n') + tail;
    case 1:
        return head + "<!--" + std::string(room, 'c') + "-->" + tail;
    default:
        return head + "<obstacles><obstacle><name>" + std::string(room - 64, 'n') + "</name></obstacle></obstacles>" +
               tail;
    }
}

void readOnce(const std::string& text, benchmark::State& state) {
    QuietSink sink;
    ProjectContents contents;
    if (!readProjectText(text, 1, sink, contents)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(contents);
}

// Arguments: kind (0 blank lines, 1 one comment, 2 one long text) and MiB.
void BM_ReadLargeProject(benchmark::State& state) {
    static wxInitializer initializer;
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(state.range(1)) << 20, kMaxXmlFileSize);
    const std::string text = project(static_cast<int>(state.range(0)), size);
    for (auto _ : state) readOnce(text, state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargeProject)
    ->ArgsProduct({{0, 1, 2}, {1, 4, 16}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Argument: 0 robots, 1 obstacles; as many as the reader takes.
void BM_ReadAtTheLimit(benchmark::State& state) {
    static wxInitializer initializer;
    const bool robots = state.range(0) == 0;
    const std::size_t count = robots ? kMaxRobots : kMaxObstacles;
    std::string text = robots ? "<vandusimulation><robots>" : "<vandusimulation><obstacles>";
    for (std::size_t i = 0; i < count; ++i) text += robots ? kRobot : kObstacle;
    text += robots ? "</robots></vandusimulation>" : "</obstacles></vandusimulation>";
    double perRecord = 0;
    for (auto _ : state) {
        QuietSink sink;
        const std::size_t before = heapInUse();
        ProjectContents contents;
        readProjectText(text, 1, sink, contents);
        perRecord = static_cast<double>(heapInUse() - before) / static_cast<double>(count);
        benchmark::DoNotOptimize(contents);
    }
    state.counters[robots ? "bytes_per_robot" : "bytes_per_obstacle"] = perRecord;
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadAtTheLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
