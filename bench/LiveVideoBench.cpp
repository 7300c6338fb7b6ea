// The live picture's path against an anchor in the same program, on the multi-frame fixtures
// of tests/ServerConn/frames (H.264 and MPEG-4 at 1080p and D1). Each step runs project and
// anchor in turn, RUNS times each (default 7, first argument), and prints both medians and
// their ratio, in real time and in the process's processor time (all threads); a second argument
// keeps only the fixtures whose name contains it:
//   decode      fragments into a session, decoded on its thread   | bare libavcodec
//   convert     one picture to 32-bit pixels at full size         | one sws_scale
//   paint       convert to a 960x540 window and paint it          | sws_scale to 960x540, one copy to a widget
//   whole       fragments in, every picture painted in the window | decode + sws_scale + one copy
// and, per fixture, how long a picture takes from the fragment that hands its frame to the
// decoder (the next frame's first one) to the window, and after how many later frames it comes.
// Pinned to one processor (taskset -c N) the two sides compare work for work; with two, the
// session decodes on its own thread beside the painting one, and each thread's speed may differ
// from the other's on a shared machine.
#include "Median.h"
#include "ServerConn/FrameFixtures.h"
#include "ViewerMan/CVideoSession.h"
#include "platform/gdi/bitmaps.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/opaque_paint.h"
#include "platform/video/picture_convert.h"
#include "platform/video/picture_paint.h"
#include "platform/windows/application.h"
#include "vudovideo/CVideoSession.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 540;
constexpr size_t kFragmentBytes = 4096;

struct Fixture {
    const char* name;
    bool h264;
    int width;
    int height;
    int loops;  // plays of the clip a run, so that a run lasts tens of milliseconds
};

constexpr Fixture kFixtures[] = {
    {"live_high_1920x1080.h264", true, 1920, 1080, 8},
    {"live_baseline_704x576.h264", true, 704, 576, 24},
    {"live_mpeg4_1920x1080.m4v", false, 1920, 1080, 6},
    {"live_mpeg4_704x576.m4v", false, 704, 576, 24},
};

// The process's processor time (every thread), which waiting for a processor on a busy machine
// does not count.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Took {
    double wall = 0;
    double cpu = 0;
};

Took Seconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    const double cpu = ProcessorSeconds();
    run();
    return {std::chrono::duration<double>(Clock::now() - start).count(), ProcessorSeconds() - cpu};
}

// Counts the paints of windows of the shown size and when each happened.
class PaintCounter : public QObject {
public:
    size_t paints = 0;
    std::vector<Clock::time_point> times;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->size() == QSize(kWindowWidth, kWindowHeight)) {
            ++paints;
            times.push_back(Clock::now());
        }
        return false;
    }
};

PaintCounter* painted = nullptr;

// Runs the event loop until `count` paints have happened; false after 10 s without.
bool WaitForPaints(size_t count)
{
    if (painted->paints >= count)
        return true;
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { late = true; });
    guard.start(10000);
    while (painted->paints < count && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !late;
}

// Runs the event loop until every shown top-level window is exposed: before that a window's
// paints are dropped, and a step would time a conversion without its painting.
void WaitExposed()
{
    QElapsedTimer waited;
    waited.start();
    const auto exposed = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && !window->isExposed())
                return false;
        return true;
    };
    while (!exposed() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

// Fails the program when a side of a step painted fewer pictures than it was given.
void CheckPainted(const char* fixture, const char* side, size_t paints, size_t pictures)
{
    if (paints >= pictures)
        return;
    std::fprintf(stderr, "%s: the %s painted %zu of %zu pictures\n", fixture, side, paints, pictures);
    std::exit(1);
}

// ---- the anchor: bare libavcodec and swscale ----

struct BareDecoder {
    explicit BareDecoder(bool h264)
    {
        const AVCodec* codec = avcodec_find_decoder(h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
        context = avcodec_alloc_context3(codec);
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
    }
    ~BareDecoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    // Decodes one frame's bytes; calls `picture` for each picture that comes out.
    template <typename Picture>
    void Decode(const std::vector<uint8_t>& bytes, Picture&& picture)
    {
        av_new_packet(packet, static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), packet->data);
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(context, frame) == 0) {
            picture(*frame);
            av_frame_unref(frame);
        }
    }
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
};

// One sws_scale of the whole picture into 32-bit rows, with the colour details set once.
struct BareScaler {
    ~BareScaler() { sws_freeContext(scaler); }
    void Scale(const AVFrame& frame, QImage& target)
    {
        SwsContext* cached = sws_getCachedContext(scaler, frame.width, frame.height,
                                                  static_cast<AVPixelFormat>(frame.format), target.width(),
                                                  target.height(), AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr,
                                                  nullptr);
        if (cached != scaler) {
            scaler = cached;
            int* inverse = nullptr;
            int* table = nullptr;
            int source_range = 0, target_range = 0, brightness = 0, contrast = 0, saturation = 0;
            sws_getColorspaceDetails(scaler, &inverse, &source_range, &table, &target_range, &brightness, &contrast,
                                     &saturation);
            sws_setColorspaceDetails(scaler, inverse, source_range, table, target_range, 0, 1 << 16, 1 << 16);
        }
        uint8_t* planes[4] = {target.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(target.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    }
    SwsContext* scaler = nullptr;
};

// The anchor's window: one copy of the picture a paint.
class BareView : public QWidget {
public:
    explicit BareView(QWidget* parent) : QWidget(parent), picture(kWindowWidth, kWindowHeight, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, kWindowWidth, kWindowHeight);
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }
};

// A child in a top-level window, as the session's video window is.
struct BareWindow {
    BareWindow()
    {
        top.setGeometry(0, 0, kWindowWidth + 40, kWindowHeight + 40);
        top.show();
    }
    QWidget top;
    BareView view{&top};
};

// ---- the project's window for the paint step: the renderer's paint on a window of its own ----

class PictureWindow final : public CWnd {
public:
    HBITMAP picture = nullptr;
    ~PictureWindow() override
    {
        if (picture != nullptr)
            DeleteObject(picture);
    }
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            RECT client{};
            GetClientRect(&client);
            platform::video::PaintPicture(dc.m_hDC, client, picture, client);
            return 0;
        }
        return CWnd::WindowProc(message, wparam, lparam);
    }
};

struct Clip {
    const Fixture* fixture;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<AVFrame*> pictures;  // the clip decoded, for the conversion steps
    size_t delay = 0;                // frames held back for reordering
};

Clip LoadClip(const Fixture& fixture)
{
    Clip clip{&fixture, servermsg_test::SplitFrames(servermsg_test::ReadFrameFixture(fixture.name), fixture.h264), {},
              0};
    BareDecoder decoder(fixture.h264);
    size_t sent = 0;
    bool first = true;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& bytes : clip.frames) {
            ++sent;
            decoder.Decode(bytes, [&](const AVFrame& frame) {
                if (first)
                    clip.delay = sent - 1;
                first = false;
                if (pass == 1)
                    clip.pictures.push_back(av_frame_clone(&frame));
            });
        }
    }
    return clip;
}

// Pushes one frame's fragments into the session as the analysis child does.
bool PushFrame(ViewerMan::IVideoSession& session, const Clip& clip, const std::vector<uint8_t>& bytes,
               uint32_t number)
{
    const int codec = clip.fixture->h264 ? 4 : 1;
    int index = 0;
    for (size_t offset = 0; offset < bytes.size(); offset += kFragmentBytes, ++index) {
        const size_t length = std::min(kFragmentBytes, bytes.size() - offset);
        if (!session.InputFrame(bytes.data() + offset, length, number, index, index == 0 ? clip.fixture->width : 0,
                                index == 0 ? clip.fixture->height : 0, codec))
            return false;
    }
    return true;
}

platform::video::FrameDecoder& DecoderOf(ViewerMan::IVideoSession& session)
{
    auto& outer = dynamic_cast<ViewerMan::CVideoSession&>(session);
    return dynamic_cast<vudovideo::CVideoSession&>(*outer.Inner()).GetGraph()->Decoder();
}

struct Row {
    std::string fixture;
    std::string step;
    double project = 0;
    double anchor = 0;
    double project_cpu = 0;
    double anchor_cpu = 0;
};

// Runs both in turn `runs` times each, after one of each unmeasured.
Row SideBySide(const std::string& fixture, const std::string& step, int runs, const std::function<void()>& project,
               const std::function<void()>& anchor)
{
    project();
    anchor();
    std::vector<double> a, b, a_cpu, b_cpu;
    for (int i = 0; i < runs; ++i) {
        const Took p = Seconds(project);
        const Took q = Seconds(anchor);
        a.push_back(p.wall);
        b.push_back(q.wall);
        a_cpu.push_back(p.cpu);
        b_cpu.push_back(q.cpu);
    }
    return {fixture, step, bench::Median(a), bench::Median(b), bench::Median(a_cpu), bench::Median(b_cpu)};
}

struct Latency {
    double median_ms = 0;
    double max_ms = 0;
    size_t frames_later = 0;
};

std::vector<Row> Measure(const Clip& clip, int runs, ViewerMan::IVideoManage& manage, HWND parent, Latency& latency)
{
    const Fixture& f = *clip.fixture;
    std::vector<Row> rows;
    uint32_t number = 1;

    // decode: frames fed one at a time, a clip (at most half the decoder's queue) before waiting
    {
        ViewerMan::IVideoSession* session = manage.CreateSession(parent, 0, 0, kWindowWidth, kWindowHeight);
        session->ShowVideo(FALSE);
        BareDecoder bare(f.h264);
        rows.push_back(SideBySide(
            f.name, "decode", runs,
            [&] {
                for (int loop = 0; loop < f.loops; ++loop) {
                    for (const auto& bytes : clip.frames)
                        PushFrame(*session, clip, bytes, number++);
                    DecoderOf(*session).WaitIdle(60000);
                }
            },
            [&] {
                for (int loop = 0; loop < f.loops; ++loop)
                    for (const auto& bytes : clip.frames)
                        bare.Decode(bytes, [](const AVFrame&) {});
            }));
        manage.DestroySession(session);
    }

    // convert: full size, as a bitmap the session owns and deletes when the next comes
    {
        platform::video::PictureConverter converter;
        HBITMAP previous = nullptr;
        BareScaler bare;
        QImage target(f.width, f.height, QImage::Format_RGB32);
        rows.push_back(SideBySide(
            f.name, "convert", runs,
            [&] {
                for (int loop = 0; loop < f.loops; ++loop) {
                    for (const AVFrame* picture : clip.pictures) {
                        HBITMAP bitmap = converter.ToBitmap(*picture, {}, {}, {});
                        if (previous != nullptr)
                            DeleteObject(previous);
                        previous = bitmap;
                    }
                }
            },
            [&] {
                for (int loop = 0; loop < f.loops; ++loop)
                    for (const AVFrame* picture : clip.pictures)
                        bare.Scale(*picture, target);
            }));
        DeleteObject(previous);
    }

    // paint: converted to the window's size and painted there
    {
        platform::video::PictureConverter converter;
        PictureWindow window;
        window.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, 0, kWindowWidth, kWindowHeight, parent, nullptr);
        platform::SetOpaquePaint(window.m_hWnd);
        platform::video::PictureView view;
        view.shown = {kWindowWidth, kWindowHeight};
        BareScaler bare;
        BareWindow bare_window;
        WaitExposed();
        const size_t pictures = static_cast<size_t>(f.loops) * clip.pictures.size();
        rows.push_back(SideBySide(
            f.name, "paint 960x540", runs,
            [&] {
                const size_t before = painted->paints;
                for (int loop = 0; loop < f.loops; ++loop) {
                    for (const AVFrame* picture : clip.pictures) {
                        HBITMAP bitmap = converter.ToBitmap(*picture, {}, view, {});
                        if (window.picture != nullptr)
                            DeleteObject(window.picture);
                        window.picture = bitmap;
                        window.Invalidate(FALSE);
                        window.UpdateWindow();
                    }
                }
                CheckPainted(f.name, "project", painted->paints - before, pictures);
            },
            [&] {
                const size_t before = painted->paints;
                for (int loop = 0; loop < f.loops; ++loop) {
                    for (const AVFrame* picture : clip.pictures) {
                        bare.Scale(*picture, bare_window.view.picture);
                        bare_window.view.repaint();
                    }
                }
                CheckPainted(f.name, "anchor", painted->paints - before, pictures);
            }));
        window.DestroyWindow();
    }

    // whole: every frame's picture painted before the frame after the next arrives (the next
    // frame's first fragment hands a frame to the decoder)
    {
        ViewerMan::IVideoSession* session = manage.CreateSession(parent, 0, 0, kWindowWidth, kWindowHeight);
        BareDecoder bare(f.h264);
        BareScaler scaler;
        BareWindow bare_window;
        size_t submitted = 0;
        std::vector<double> handed_to_painted;
        const auto play = [&](bool timed) {
            for (int loop = 0; loop < f.loops; ++loop) {
                for (const auto& bytes : clip.frames) {
                    const auto handed = Clock::now();
                    PushFrame(*session, clip, bytes, number++);
                    if (++submitted <= 1 + clip.delay)
                        continue;
                    const size_t expected = painted->paints + 1;
                    WaitForPaints(expected);
                    if (timed)
                        handed_to_painted.push_back(
                            std::chrono::duration<double, std::milli>(painted->times.back() - handed).count());
                }
            }
        };
        // The session's first picture sizes its window: played once before measuring.
        WaitExposed();
        play(false);
        rows.push_back(SideBySide(
            f.name, "whole path", runs, [&] { play(true); },
            [&] {
                const size_t before = painted->paints;
                size_t pictures = 0;
                for (int loop = 0; loop < f.loops; ++loop) {
                    for (const auto& bytes : clip.frames) {
                        bare.Decode(bytes, [&](const AVFrame& frame) {
                            scaler.Scale(frame, bare_window.view.picture);
                            bare_window.view.repaint();
                            ++pictures;
                        });
                    }
                }
                CheckPainted(f.name, "anchor", painted->paints - before, pictures);
            }));
        manage.DestroySession(session);
        latency.median_ms = bench::Median(handed_to_painted);
        latency.max_ms = *std::max_element(handed_to_painted.begin(), handed_to_painted.end());
        latency.frames_later = clip.delay + 1;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
    PaintCounter counter;
    painted = &counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    CWnd parent;
    parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth + 40, kWindowHeight + 40, nullptr,
                    nullptr);
    ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();

    std::printf("%-28s %-14s %12s %12s %8s %12s %12s %8s\n", "fixture", "step", "project ms", "anchor ms", "ratio",
                "project cpu", "anchor cpu", "ratio");
    std::vector<std::pair<std::string, Latency>> latencies;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const Fixture& fixture : kFixtures) {
        if (std::string(fixture.name).find(only) == std::string::npos)
            continue;
        Clip clip = LoadClip(fixture);
        Latency latency;
        for (const Row& row : Measure(clip, runs, *manage, parent.m_hWnd, latency))
            std::printf("%-28s %-14s %12.2f %12.2f %8.3f %12.2f %12.2f %8.3f\n", row.fixture.c_str(),
                        row.step.c_str(), row.project * 1000, row.anchor * 1000, row.project / row.anchor,
                        row.project_cpu * 1000, row.anchor_cpu * 1000, row.project_cpu / row.anchor_cpu);
        std::fflush(stdout);
        latencies.emplace_back(fixture.name, latency);
        for (AVFrame*& picture : clip.pictures)
            av_frame_free(&picture);
    }
    std::printf("\nlatency: a frame's picture is painted after the first fragment of the frame N later arrives;\n"
                "from that fragment to the picture in the window (medians of every frame of the whole-path runs):\n");
    for (const auto& [name, latency] : latencies)
        std::printf("%-28s N=%zu  %.2f ms (max %.2f ms)\n", name.c_str(), latency.frames_later, latency.median_ms,
                    latency.max_ms);
    ViewerMan::DestroyVideoManage(manage);
    parent.DestroyWindow();
    return 0;
}
