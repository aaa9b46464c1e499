/*
 * Builds the bytes of a set-up file for the CLI tests: fills a collection-unit record and a
 * one-transmitter group, saves them through SaveSetupFile to the scratch path, then reads that
 * file back whole.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {

// A set-up saved on unit 9-99: every 5 minutes for "Site B", one transmitter.
inline QByteArray setupFileBytes(const QString& scratch) {
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = 999;
    unit.interval = 300;
    unit.projectName = "Site B";
    SensorGroup list;
    auto s = std::make_unique<Sensor>();
    s->serialNumber = Sensor::PackSerial(20, 11, 3, 0);
    s->type = SensorType::InternalMinus40;
    s->channelNumber = 0;
    s->name = "Chiller";
    list.Add(std::move(s));
    unit.BuildChannels(list);
    RecordingUser quiet;
    // EXPECT_TRUE only records a failure, so a failed save or open still returns whatever was
    // read, possibly nothing.
    EXPECT_TRUE(SaveSetupFile(scratch.toStdString(), unit, list, quiet));
    QFile f(scratch);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace vantor::test
