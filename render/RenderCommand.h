#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vandu {

// One call that the render thread makes on behalf of another thread: a
// move-only closure over its target and its arguments. Running it makes that
// one call; destroying it without running drops the call.
class RenderCommand {
public:
    RenderCommand() = default;

    template <typename Call, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Call>, RenderCommand>>>
    RenderCommand(Call&& call)  // NOLINT(google-explicit-constructor): a lambda is a command
        : call_(std::make_unique<Holder<std::decay_t<Call>>>(std::forward<Call>(call))) {}

    RenderCommand(RenderCommand&&) noexcept = default;
    RenderCommand& operator=(RenderCommand&&) noexcept = default;
    RenderCommand(const RenderCommand&) = delete;
    RenderCommand& operator=(const RenderCommand&) = delete;

    explicit operator bool() const { return call_ != nullptr; }

    void run() {
        if (call_) call_->run();
    }

private:
    struct Call {
        virtual ~Call() = default;
        virtual void run() = 0;
    };
    template <typename F>
    struct Holder final : Call {
        explicit Holder(F&& f) : function(std::move(f)) {}
        explicit Holder(const F& f) : function(f) {}
        void run() override { function(); }
        F function;
    };

    std::unique_ptr<Call> call_;
};

}  // namespace vandu
