-- Statistics database (QS_ESTADISTICAS): its own configuration table, read
-- and written by key alone (the command time-out "TimeOut" lives here).
-- Same layout as the configuration table of the main database.

CREATE TABLE TA_CONFIGURACION (
    CLAVE           varchar(100)  COLLATE SSCI NOT NULL,
    VALOR           varchar(1000) COLLATE SSCI NULL,
    valoraux        varchar(1000) COLLATE SSCI NULL,
    GRUPO           varchar(50)   COLLATE SSCI NULL DEFAULT 'DATOS',
    PoliticaNegocio bit           NULL DEFAULT 0
);
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE, GRUPO);
