#include "engine/platform/HttpResponse.h"

namespace engine {
namespace {
const std::string kEmpty;
const std::string kNoRequest = "no request";
}  // namespace

bool HttpResponse::IsDone() const { return !state_ || state_->done.load(std::memory_order_acquire); }

bool HttpResponse::Ok() const { return IsDone() && Error().empty(); }

long HttpResponse::Status() const { return state_ && IsDone() ? state_->status : 0; }

const std::string& HttpResponse::Body() const { return state_ && IsDone() ? state_->body : kEmpty; }

const std::string& HttpResponse::Error() const {
    if (!state_) return kNoRequest;
    return IsDone() ? state_->error : kEmpty;
}

void HttpResponse::Cancel() {
    if (!state_ || state_->cancelled.exchange(true)) return;
    if (state_->wakeWorker) state_->wakeWorker();
}

bool HttpResponse::IsCancelled() const { return state_ && state_->cancelled.load(); }

}  // namespace engine
