// The presenter of a machine without a window.
#include "presenter.h"

namespace host {

namespace {
class NoWindow final : public Presenter {
 public:
  bool shows() const override { return false; }
  bool show(const ScreenImage&) override { return false; }
  PresenterInput poll() override { return {}; }
};
}  // namespace

std::unique_ptr<Presenter> Presenter::none() {
  return std::make_unique<NoWindow>();
}

}  // namespace host
