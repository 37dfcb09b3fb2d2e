#pragma once
// TimeManager: today's date and time from the web time service, so the daily activities never
// trust the device clock. One instance per client, kept across scenes.
#include <string>

#include "engine/component.h"

class TimeManager : public dv::engine::Component {
public:
    std::string _url;
    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate;

    void onCreate() override;
    void onStart() override;

    dv::engine::Routine getTime();
    // Today's date number: day, month and year digits joined and read as one integer
    // ("05-01-2027" → 5012027). 0 before the first answer.
    int getCurrentDateNow() const;
    // 0 → day, 1 → month, 2 → year; 0 when that part is missing.
    int getDateSeperately(int index) const;
    std::string getCurrentTimeNow() const { return _currentTime; }
    // True once getTime has stored an answer.
    bool hasTime() const { return answered_; }

    // Splits an answer "DD-MM-YYYY/HH:MM:SS" into the date and the time part.
    static void splitAnswer(const std::string& answer, std::string& date, std::string& time);
    static int dateNumber(const std::string& date);
    static int datePart(const std::string& date, int index);

private:
    bool answered_ = false;
};
