#pragma once

struct PlanContext;

// What the unit-heater form needs of the project window that opened it: the plan it draws the
// group's units on (drawing control, paths, drawing units, label height, the job's language) and the
// redraw of the whole plan after drawing or erasing units, and the discarding of the saved network
// analyses once pipes are erased with the units they ended on. The project window implements it, so the
// form never reaches the window itself.
class ProgettoVentilari {
public:
    virtual ~ProgettoVentilari() = default;

    virtual PlanContext& planContext() const = 0;
    virtual void RidisegnaTutto() = 0;
    virtual void AzzeraAnalisiReti() = 0;
};
