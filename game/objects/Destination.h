#pragma once

namespace petalia {

class Lumi;

/// Anything a walker can be sent to: it names the cell to stand on, shows whether the
/// shopkeeper is headed for it, and acts on her arrival.
class Destination {
public:
    static constexpr int CHK_NONE = 0;
    static constexpr int CHK_CURRENT = 1;
    static constexpr int CHK_QUEUED = 2;

    Destination(int dx, int dy) : _dx(dx), _dy(dy) {}
    virtual ~Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    [[nodiscard]] int dx() const { return _dx; }
    [[nodiscard]] int dy() const { return _dy; }

    /// CHK_NONE hides the marker, CHK_CURRENT marks her current destination, CHK_QUEUED a
    /// queued one.
    virtual void setChk(int mark) = 0;
    /// Her arrival. True when it has set her working; she then waits until the work ends.
    virtual bool act(Lumi& lumi) = 0;

private:
    int _dx;
    int _dy;
};

}  // namespace petalia
