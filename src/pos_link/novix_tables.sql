-- The tables Rogal reads and writes in the databases of the point-of-sale system Novix and of
-- the production line's control system. Only the columns below are used; the systems may keep
-- more. The types run on MS SQL Server (the bakery) and on SQLite (the test databases).
--
-- Main database (the one Novix.ini, section CONFIG, points at):
--   zlecenia1, zuzycie1  batches sent to the production line and their ingredients; the line
--                        sets status (1 when done) and iloscwykonana (the quantity it dosed);
--   zamowienia           orders placed by the own shops, read by the order import;
--   grupy, numery        product groups; the numery row "id" holds the last group id issued
--                        (it must exist before the first group is added).
-- Each shop's database:
--   towary, pozycje, Dokumenty  products sent from Rogal, and the positions of the shop's "ZS"
--                        documents, whose prices are refreshed when a product is sent.
--
-- The production orders are numbered anew each year, so a batch is known by its order, recipe,
-- batch number and the order's date (text dd-mm-yyyy).

CREATE TABLE zlecenia1 (
  zlecenieID INTEGER NOT NULL,
  receptaID INTEGER NOT NULL,
  szarzaID INTEGER NOT NULL,
  datazlecenia VARCHAR(10) NOT NULL,
  nazwa_recepta VARCHAR(30),
  ilosc_sztuk NUMERIC(15,3),
  zmiana INTEGER,
  temp_wody NUMERIC(15,3),
  temp_ciasta NUMERIC(15,3),
  czas_miesiania_wolno INTEGER,
  czas_miesiania_szybko INTEGER,
  czas_wypiek_faza1 INTEGER,
  czas_wypiek_faza2 INTEGER,
  temp_wypiek_faza1 NUMERIC(15,3),
  temp_wypiek_faza2 NUMERIC(15,3),
  ilosc_pary NUMERIC(15,3),
  status INTEGER DEFAULT 0 NOT NULL,
  PRIMARY KEY (zlecenieID, receptaID, szarzaID, datazlecenia)
);

CREATE TABLE zuzycie1 (
  zlecenieID INTEGER NOT NULL,
  receptaID INTEGER NOT NULL,
  szarzaID INTEGER NOT NULL,
  data_zlecenia VARCHAR(10) NOT NULL,
  surowiecID INTEGER NOT NULL,
  nazwa_recepta VARCHAR(30),
  nazwa_surowiec VARCHAR(30),
  zmiana INTEGER,
  ilosczadana NUMERIC(15,4),
  stacja_dozujaca_nr INTEGER,
  podstacja_dozujaca_nr INTEGER,
  tolerancja NUMERIC(15,3),
  iloscwykonana NUMERIC(15,4),
  status INTEGER DEFAULT 0 NOT NULL
);

CREATE INDEX zuzycie1_szarza ON zuzycie1 (zlecenieID, receptaID, szarzaID, data_zlecenia);

CREATE TABLE zamowienia (
  id INTEGER NOT NULL PRIMARY KEY,
  punkt VARCHAR(10),
  indeks VARCHAR(5),
  tkod VARCHAR(20),
  nazwa VARCHAR(60),
  ilosc NUMERIC(15,3),
  termin VARCHAR(10),
  kurs INTEGER,
  import INTEGER DEFAULT 0 NOT NULL
);

CREATE TABLE grupy (
  id INTEGER NOT NULL PRIMARY KEY,
  idGrupy INTEGER,
  nazwa VARCHAR(50),
  nrZdjecia VARCHAR(20),
  orderG INTEGER
);

CREATE TABLE numery (
  nazwa VARCHAR(20) NOT NULL PRIMARY KEY,
  numer INTEGER NOT NULL
);

INSERT INTO numery (nazwa, numer) VALUES ('id', 0);

CREATE TABLE towary (
  indeks VARCHAR(5) NOT NULL PRIMARY KEY,
  tkod VARCHAR(20),
  nazwa VARCHAR(60),
  ean VARCHAR(20),
  cena_bs NUMERIC(15,2),
  idGrupy INTEGER,
  vat INTEGER,
  vatSL VARCHAR(2),
  vatDR VARCHAR(1)
);

CREATE TABLE Dokumenty (
  id INTEGER NOT NULL PRIMARY KEY,
  typDok VARCHAR(5)
);

CREATE TABLE pozycje (
  id INTEGER NOT NULL PRIMARY KEY,
  idDok INTEGER NOT NULL,
  indeks VARCHAR(5),
  ilosc NUMERIC(15,3),
  tkod VARCHAR(20),
  nazwa VARCHAR(60),
  ean VARCHAR(20),
  cena_bs NUMERIC(15,2),
  idGrupy INTEGER,
  vat INTEGER,
  vatSL VARCHAR(2),
  vatDR VARCHAR(1),
  wartosc NUMERIC(15,4)
);
