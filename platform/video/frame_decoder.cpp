/*
 * Turns fragments of MPEG-4 or H.264 frames into pictures, decoding on a worker thread that
 * belongs to the decoder object. The UI thread joins the fragments and queues each finished frame
 * as a packet; the worker decodes it, keeps the newest picture and posts a message to the window.
 * The UI thread answers by calling GetFrameBitmap, which converts that picture to a bitmap. The
 * two threads meet only in the members under mutex_, and neither decoding nor conversion holds
 * that lock. A slow consumer therefore misses pictures and does not delay the stream.
 */
#include "platform/video/frame_decoder.h"

#include "platform/files/path_bytes.h"
#include "platform/video/key_frames.h"
#include "platform/video/picture_convert.h"
#include "platform/windows/window.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::video {

namespace {

std::mutex hook_mutex;
// One hook for the whole process, shared by all decoders and called on their decoding threads.
std::function<void(const uint8_t*, size_t)> decode_hook;

void CallDecodeHook(const AVPacket& packet)
{
    // The lock is held during the call, so hooks of several decoders run one at a time, and a hook
    // that called SetDecodeHook would deadlock.
    std::lock_guard lock(hook_mutex);
    if (decode_hook)
        decode_hook(packet.data, static_cast<size_t>(packet.size));
}

struct FormatInfo {
    AVCodecID codec;
    // Whether each frame starts with extra bytes that Submit must cut off before decoding.
    bool extension;
};

// An unknown code returns false and leaves `info` as it was.
bool FormatOfCode(int code, FormatInfo& info)
{
    switch (code) {
    case 0: info = {AV_CODEC_ID_MPEG4, false}; return true;
    case 1: info = {AV_CODEC_ID_MPEG4, true}; return true;
    case 2: info = {AV_CODEC_ID_H264, true}; return true;
    case 3: info = {AV_CODEC_ID_H264, false}; return true;
    default: return false;
    }
}

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

// Called by libavutil when the last reference to the packet's buffer goes; the buffer then frees
// the whole vector, not just the bytes it was given.
void FreeAssembly(void* opaque, uint8_t*)
{
    delete static_cast<std::vector<uint8_t>*>(opaque);
}

// The assembled frame as a packet over the same bytes (the padding libavcodec reads past the
// end is already reserved), less its first `skip` bytes.
Packet PacketOver(std::vector<uint8_t>&& bytes, size_t skip)
{
    Packet packet(av_packet_alloc());
    if (packet == nullptr)
        return nullptr;
    const size_t size = bytes.size();
    auto* owned = new std::vector<uint8_t>(std::move(bytes));
    // The size was taken before the move, so the zeroed padding is not counted in the packet. Push
    // reserves room for it, so this resize normally moves no bytes.
    owned->resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packet->buf = av_buffer_create(owned->data(), owned->size(), FreeAssembly, owned, 0);
    if (packet->buf == nullptr) {
        // Without a buffer object nothing else would free the vector; once the buffer exists, the
        // packet owns it.
        delete owned;
        return nullptr;
    }
    // Only the start moves: 1008 bytes with a skip of 8 give a packet of 1000 bytes over the same
    // memory.
    packet->data = owned->data() + skip;
    packet->size = static_cast<int>(size - skip);
    return packet;
}

class FrameDecoderImpl final : public FrameDecoder {
public:
    FrameDecoderImpl()
    {
        worker_ = std::thread([this] { Run(); });
        // A source that is given no format takes MPEG-4 Visual.
        SetFormat(0);
    }

    // The worker checks ending_ before the queue, so waiting frames are dropped and at most the
    // frame being decoded is finished. Clearing window_ first keeps that last picture from posting
    // a message. The join must come before the members go, since the worker uses them to its end.
    ~FrameDecoderImpl() override
    {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
            window_ = nullptr;
        }
        wake_.notify_all();
        worker_.join();
    }

    // ---- source controls ----
    bool SetVideoSize(int width, int height) override
    {
        if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
            return false;
        // Only remembered: GetPictureSize reports it until the first picture brings its real size.
        settings_.video_size = {width, height};
        return true;
    }

    // The new codec context is opened in full before anything changes, so a failure leaves the old
    // format working. The worker may be using the old context, so the new one is left in
    // pending_context_ for it to pick up between two frames.
    bool SetFormat(int code) override
    {
        FormatInfo info{};
        if (!FormatOfCode(code, info))
            return false;
        const AVCodec* codec = avcodec_find_decoder(info.codec);
        if (codec == nullptr)
            return false;
        std::unique_ptr<AVCodecContext, CodecContextDeleter> context(avcodec_alloc_context3(codec));
        if (context == nullptr)
            return false;
        // One thread: a frame threading decoder would hold pictures back by several frames.
        context->thread_count = 1;
        // Limits the area only; Decode checks each side as well, because a very long, thin picture
        // could pass this.
        context->max_pixels = static_cast<int64_t>(kMaxPictureSide) * kMaxPictureSide;
        if (avcodec_open2(context.get(), codec, nullptr) < 0)
            return false;
        std::lock_guard lock(mutex_);
        // The waiting frames and the half-built one belong to the old format and would be fed to
        // the wrong decoder.
        queue_.clear();
        pending_context_ = std::move(context);
        if (worker_asleep_) {
            worker_asleep_ = false;
            wake_.notify_one();
        }
        format_ = info;
        has_format_ = true;
        assembling_ = false;
        assembly_.clear();
        return true;
    }

    bool PushData(const void* data, size_t length, bool first_fragment) override
    {
        // This form carries no index, so the one Push expects next is filled in.
        return Push(data, length, first_fragment ? 0 : next_index_);
    }

    bool PushData(const void* data, size_t length, int fragment_index) override
    {
        return Push(data, length, fragment_index);
    }

    // ---- decoder controls ----
    void SetPictureAdjust(int brightness, int contrast, int saturation, int hue) override
    {
        adjust_ = {brightness, contrast, saturation, hue};
    }
    void SetOption2(int value) override { settings_.option2 = value; }
    void SetOption1(int value) override { settings_.option1 = value; }
    bool SaveSnapshot(const char* native_path) override
    {
        return native_path != nullptr && WriteSnapshot(PathText(native_path), 0, 0);
    }
    void SetOverlayText(const wchar_t* text, int index) override
    {
        if (index < 0 || index >= kOverlayTexts)
            return;
        // Null stores an empty text. The overlay goes into the pictures for display; snapshots are
        // made without it.
        overlay_[index] = text != nullptr ? text : L"";
    }

    bool SaveSnapshot(const wchar_t* path) override { return path != nullptr && WriteSnapshot(path, 0, 0); }

    HBITMAP SnapshotBitmap() override
    {
        AVFrame* frame = CloneLatest();
        if (frame == nullptr)
            return nullptr;
        HBITMAP bitmap = snapshots_.ToBitmap(*frame, adjust_, PictureView{}, {});
        av_frame_free(&frame);
        return bitmap;
    }

    // ---- display ----
    void SetDisplayOption(int value) override { settings_.display_option = value; }
    void SetFullView(bool full) override { settings_.full_view = full; }
    bool SaveSnapshot(const wchar_t* path, int) override { return SaveSnapshot(path); }
    bool SaveSnapshotScaled(const wchar_t* path, int, int window_width, int window_height, int, int) override
    {
        return path != nullptr && WriteSnapshot(path, window_width, window_height);
    }
    void SetWindowSize(int width, int height) override { settings_.window_size = {width, height}; }
    void SetScreenSize(int width, int height) override { settings_.screen_size = {width, height}; }

    // ---- frame decoder ----
    void SetWindow(HWND window) override
    {
        std::lock_guard lock(mutex_);
        window_ = window;
        // A message still under way to the former window must not keep the new one from getting
        // its own.
        post_pending_ = false;
    }

    void SetPictureView(const PictureView& view) override
    {
        if (view == view_)
            return;
        view_ = view;
        // The newest picture is shown again in the new view.
        std::lock_guard lock(mutex_);
        // When the newest picture has not been fetched yet, the coming fetch uses the new view
        // anyway.
        if (latest_ == nullptr || handed_serial_ != latest_serial_)
            return;
        // Makes the newest picture look unfetched: with both serials at 7 this gives 6, and
        // GetFrameBitmap hands out picture 7 again.
        --handed_serial_;
        if (window_ != nullptr && !post_pending_)
            post_pending_ = PostMessageW(window_, kNewPictureMessage, 0, 0) != FALSE;
    }

    // Returns 0 with a bitmap, or 1 when there is no picture newer than the last one handed out or
    // the conversion fails.
    int GetFrameBitmap(HBITMAP* bitmap) override
    {
        if (bitmap == nullptr)
            return 1;
        AVFrame* frame = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Cleared even when there is nothing new, so that the next picture posts a message
            // again.
            post_pending_ = false;
            if (latest_ == nullptr || latest_serial_ == handed_serial_)
                return 1;
            // Jumps to the newest: with 9 handed out and 12 the latest, pictures 10 and 11 are
            // never shown.
            handed_serial_ = latest_serial_;
            // A new reference to the same pixels, so the worker can replace latest_ during the
            // conversion.
            frame = av_frame_clone(latest_.get());
        }
        if (frame == nullptr)
            return 1;
        *bitmap = bitmaps_.ToBitmap(*frame, adjust_, view_, overlay_);
        av_frame_free(&frame);
        return *bitmap != nullptr ? 0 : 1;
    }

    void GetPictureSize(int& width, int& height) const override
    {
        std::lock_guard lock(mutex_);
        width = latest_ != nullptr ? latest_->width : settings_.video_size.cx;
        height = latest_ != nullptr ? latest_->height : settings_.video_size.cy;
    }

    bool GetFullView() const override { return settings_.full_view; }

    // Idle means nothing queued, nothing being decoded and no format waiting to be adopted. A
    // frame still being assembled does not count. Returns false when the time runs out first.
    bool WaitIdle(DWORD timeout_ms) override
    {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [this] { return queue_.empty() && !decoding_ && pending_context_ == nullptr; });
    }

private:
    static constexpr int kOverlayTexts = 9;

    // Adds one fragment to the frame being built. Index 0 starts a frame, and the others must
    // follow without a gap: after 0 and 1 only 2 is taken, while 3 returns false and changes
    // nothing.
    bool Push(const void* data, size_t length, int fragment_index)
    {
        if (!has_format_ || (data == nullptr && length > 0) || fragment_index < 0)
            return false;
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (fragment_index == 0) {
            // Nothing marks the last fragment, so a frame is known to be complete only when the
            // next one starts.
            if (assembling_)
                Submit();
            assembling_ = true;
            assembly_.clear();
            // Room for a frame as large as the largest so far, so that the fragments are copied
            // once, here, and never moved while the frame grows.
            assembly_.reserve(largest_frame_ + AV_INPUT_BUFFER_PADDING_SIZE);
        } else if (!assembling_ || fragment_index != next_index_) {
            return false;
        }
        if (!damaged_ && assembly_.size() + length <= kMaxFrameBytes) {
            const size_t needed = assembly_.size() + length + AV_INPUT_BUFFER_PADDING_SIZE;
            // At least doubles the room, so a growing frame is moved few times: with a capacity of
            // 1000 and 1100 needed, 2000 is reserved.
            if (needed > assembly_.capacity())
                assembly_.reserve(std::max(needed, assembly_.capacity() * 2));
            assembly_.insert(assembly_.end(), bytes, bytes + length);
        } else {
            // An oversized frame is no longer stored, but its fragments are still counted and
            // accepted, and Submit drops the whole of it.
            damaged_ = true;
        }
        next_index_ = fragment_index + 1;
        return true;
    }

    // The frame assembled so far goes to the decoding thread.
    void Submit()
    {
        std::vector<uint8_t> bytes;
        // The buffer leaves with the frame and ends up owned by the packet, which is why Push
        // reserves afresh for each frame.
        bytes.swap(assembly_);
        const bool damaged = std::exchange(damaged_, false);
        assembling_ = false;
        largest_frame_ = std::max(largest_frame_, bytes.size());
        // With the extension, the first byte tells how many bytes to cut, itself included. An
        // empty frame gets 1, which exceeds its size, so the test below drops it along with frames
        // that have nothing left after the cut.
        size_t skip = 0;
        if (format_.extension)
            skip = bytes.empty() ? 1 : bytes[0];
        if (damaged || skip > bytes.size() || skip == bytes.size())
            return;
        Packet frame = PacketOver(std::move(bytes), skip);
        if (frame == nullptr)
            return;
        // Looked up before taking the lock, so the worker is not held up by the search.
        const bool key = IsKeyFrame(format_.codec == AV_CODEC_ID_H264, frame->data, static_cast<size_t>(frame->size));
        std::lock_guard lock(mutex_);
        // Frames were thrown away, and those that build on them cannot be decoded properly;
        // everything up to the next key frame is dropped.
        if (skipping_to_key_ && !key)
            return;
        if (queue_.size() >= kMaxQueuedFrames) {
            // The decoder is behind: what is queued leads only to this frame or later ones.
            queue_.clear();
            // A key frame needs nothing from the cleared queue, so it is queued at once and
            // decoding goes on from it.
            if (!key) {
                skipping_to_key_ = true;
                return;
            }
        }
        skipping_to_key_ = false;
        queue_.push_back(std::move(frame));
        // A thread at work takes every waiting frame before it sleeps again.
        if (worker_asleep_) {
            // Cleared here and not by the worker, so further frames arriving before it wakes do
            // not signal it again.
            worker_asleep_ = false;
            wake_.notify_one();
        }
    }

    void Run()
    {
        std::unique_ptr<AVCodecContext, CodecContextDeleter> context;
        AVFrame* picture = av_frame_alloc();
        std::unique_lock lock(mutex_);
        for (;;) {
            // Tested again after each wake-up, since a condition variable can wake without a
            // signal.
            while (!ending_ && queue_.empty() && pending_context_ == nullptr) {
                worker_asleep_ = true;
                wake_.wait(lock);
            }
            worker_asleep_ = false;
            if (ending_)
                break;
            // Adopted before the next frame is taken: SetFormat emptied the queue, so whatever is
            // in it now is of the new format.
            if (pending_context_ != nullptr)
                context = std::move(pending_context_);
            if (queue_.empty()) {
                // A format change without frames also ends a wait in WaitIdle.
                idle_.notify_all();
                continue;
            }
            Packet frame = std::move(queue_.front());
            queue_.pop_front();
            // Set before the lock is released; otherwise WaitIdle could see the empty queue and
            // report idle during the decoding.
            decoding_ = true;
            AVCodecContext* codec = context.get();
            lock.unlock();
            if (codec != nullptr)
                Decode(*codec, *frame, picture);
            frame.reset();
            lock.lock();
            decoding_ = false;
            if (queue_.empty())
                idle_.notify_all();
        }
        av_frame_free(&picture);
        idle_.notify_all();
    }

    // On the decoding thread, without the lock while libavcodec works.
    void Decode(AVCodecContext& codec, const AVPacket& frame, AVFrame* picture)
    {
        CallDecodeHook(frame);
        const int sent = avcodec_send_packet(&codec, &frame);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            return;
        // One packet may give no picture or several, so the decoder is emptied each time.
        while (avcodec_receive_frame(&codec, picture) == 0) {
            if (picture->width <= 0 || picture->height <= 0 || picture->width > kMaxPictureSide ||
                picture->height > kMaxPictureSide) {
                av_frame_unref(picture);
                continue;
            }
            // The reference moves to a frame of its own without copying pixels, and `picture` is
            // blank again for the next round.
            AVFrame* kept = av_frame_alloc();
            if (kept != nullptr)
                av_frame_move_ref(kept, picture);
            else
                av_frame_unref(picture);
            Publish(kept);
        }
    }

    // Takes ownership of the frame; null means that no frame could be allocated.
    void Publish(AVFrame* frame)
    {
        if (frame == nullptr)
            return;
        std::lock_guard lock(mutex_);
        // Drops only this object's reference to the old picture; a clone the UI thread is
        // converting stays valid.
        latest_.reset(frame);
        ++latest_serial_;
        // At most one message is outstanding, however fast pictures come. If posting fails the
        // flag stays false, and the next picture tries again.
        if (window_ != nullptr && !post_pending_)
            post_pending_ = PostMessageW(window_, kNewPictureMessage, 0, 0) != FALSE;
    }

    // A reference of the newest picture, for the UI thread to convert without the lock; null
    // before the first.
    AVFrame* CloneLatest() const
    {
        std::lock_guard lock(mutex_);
        return latest_ != nullptr ? av_frame_clone(latest_.get()) : nullptr;
    }

    bool WriteSnapshot(const std::wstring& path, int width, int height)
    {
        if (path.empty())
            return false;
        AVFrame* frame = CloneLatest();
        if (frame == nullptr)
            return false;
        const bool written = snapshots_.WriteBmp(*frame, adjust_, width, height, path);
        av_frame_free(&frame);
        return written;
    }

    struct FrameDeleter {
        void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    };

    // UI thread only.
    FormatInfo format_{};
    bool has_format_ = false;
    bool assembling_ = false;
    bool damaged_ = false;
    int next_index_ = 0;
    std::vector<uint8_t> assembly_;
    // In bytes, without the padding; it only grows.
    size_t largest_frame_ = 0;
    PictureAdjust adjust_{};
    PictureView view_{};
    // Kept for the display; the pictures do not depend on them.
    struct {
        SIZE video_size{};
        int option1 = 0;
        int option2 = 0;
        int display_option = 0;
        bool full_view = false;
        SIZE window_size{};
        SIZE screen_size{};
    } settings_;
    std::map<int, std::wstring> overlay_;
    PictureConverter bitmaps_;
    PictureConverter snapshots_;

    // Shared with the decoding thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Never longer than kMaxQueuedFrames, because Submit empties it before it would grow past
    // that.
    std::deque<Packet> queue_;
    std::unique_ptr<AVCodecContext, CodecContextDeleter> pending_context_;
    std::unique_ptr<AVFrame, FrameDeleter> latest_;
    uint64_t latest_serial_ = 0;
    // Equal to latest_serial_ when the newest picture has already been handed out.
    uint64_t handed_serial_ = 0;
    HWND window_ = nullptr;
    bool post_pending_ = false;
    bool skipping_to_key_ = false;
    bool decoding_ = false;
    bool worker_asleep_ = false;
    bool ending_ = false;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<FrameDecoder> CreateFrameDecoder()
{
    // Damaged camera streams are expected; libavcodec's complaints about them are not news.
    static std::once_flag quiet;
    // The log level is global to the process, so it is set once and not for each decoder.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    return std::make_unique<FrameDecoderImpl>();
}

// An empty function removes the hook. Waits for a running call to end, so the old hook is not in
// use after the return.
void SetDecodeHook(std::function<void(const uint8_t*, size_t)> hook)
{
    std::lock_guard lock(hook_mutex);
    decode_hook = std::move(hook);
}

}  // namespace platform::video
