-- The transformation tables. Runs at first start on the program's database and
-- at every backup save on the backup file, so it starts each of them afresh.
-- HELMERT2D and HELMERTSONUC2D have the columns of the in-memory tables in the
-- same order: the backup copies them with SELECT *.
DROP TABLE IF EXISTS HELMERT2D;
CREATE TABLE HELMERT2D (
  ID INTEGER PRIMARY KEY,
  SEC BOOLEAN,
  NOKNO VARCHAR(20),
  X1 FLOAT,
  Y1 FLOAT,
  X2 FLOAT,
  Y2 FLOAT,
  UYUSUMLU BOOLEAN,
  VX FLOAT,
  VY FLOAT,
  T FLOAT,
  C FLOAT,
  y22 FLOAT,
  x22 FLOAT,
  Ty FLOAT
);
DROP TABLE IF EXISTS HELMERTSONUC2D;
CREATE TABLE HELMERTSONUC2D (
  ID INTEGER PRIMARY KEY,
  NoktaSayisi INTEGER,
  VxMax FLOAT,
  VyMax FLOAT,
  m0 VARCHAR(20),
  Olcek VARCHAR(20),
  Noktalar TEXT,
  NoktalarIDList TEXT
);
DROP TABLE IF EXISTS CompareParamTb;
CREATE TABLE CompareParamTb (
  ComponentName VARCHAR(64),
  CheckedProp BOOLEAN,
  IsChecked BOOLEAN,
  TextProp BOOLEAN,
  Text VARCHAR(64),
  Enabled BOOLEAN
);
DROP TABLE IF EXISTS SonDonusum;
CREATE TABLE SonDonusum (
  Tur INTEGER
);
INSERT INTO SonDonusum (Tur) VALUES (0);
