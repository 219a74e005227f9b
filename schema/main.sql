-- Main database of the plant (PLANTA): the suite tables and views this program
-- reads and writes. Plain SQLite; declared types follow the server's names so
-- the data layer can map them to field types and enforce varchar widths.
-- Text columns compare like the server's default collation (COLLATE SSCI:
-- letter case and trailing blanks ignored). Dates are stored as ISO text
-- 'yyyy-mm-dd hh:mm:ss'. Objects that are views on the server are tables here.

-- Configuration: key/value rows read by key (any group for "DATOS").
CREATE TABLE TA_CONFIGURACION (
    CLAVE           varchar(100)  COLLATE SSCI NOT NULL,
    VALOR           varchar(1000) COLLATE SSCI NULL,
    valoraux        varchar(1000) COLLATE SSCI NULL,
    GRUPO           varchar(50)   COLLATE SSCI NULL DEFAULT 'DATOS',
    PoliticaNegocio bit           NULL DEFAULT 0
);
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE, GRUPO);

-- Application users: one row per user and program family.
CREATE TABLE TA_USUARIOS (
    NOMBRE        varchar(50)  COLLATE SSCI NOT NULL,
    SISTEMA       varchar(20)  COLLATE SSCI NOT NULL DEFAULT 'kd714mz',
    Password      varchar(255) COLLATE SSCI NULL,
    Administrador int          NULL DEFAULT 0,
    UNegocio      varchar(4)   COLLATE SSCI NULL,
    verproforma   bit          NULL DEFAULT 0,
    clasepusa     varchar(100) COLLATE SSCI NULL,
    Descripcion   varchar(100) COLLATE SSCI NULL,
    Email         varchar(100) COLLATE SSCI NULL,
    Activo        bit          NULL DEFAULT 1
);
CREATE UNIQUE INDEX UX_TA_USUARIOS_NOMBRE ON TA_USUARIOS (NOMBRE, SISTEMA);

-- Access log: one row each time a program or window is opened.
CREATE TABLE Control_Acceso (
    Id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       varchar(50)  COLLATE SSCI NULL,
    Usuario       varchar(50)  COLLATE SSCI NULL,
    Formulario    varchar(100) COLLATE SSCI NULL,
    Tarea         varchar(100) COLLATE SSCI NULL,
    Ingreso       varchar(20)  COLLATE SSCI NULL,
    NombreUsuario varchar(50)  COLLATE SSCI NULL
);
CREATE INDEX IX_Control_Acceso_Usuario ON Control_Acceso (Usuario);

-- Menu entries and the entries each user may open.
CREATE TABLE TA_MENU (
    Clave   varchar(20)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Proceso varchar(255) COLLATE SSCI NULL,
    Nombre  varchar(100) COLLATE SSCI NULL
);

CREATE TABLE TA_TAREAS (
    USUARIO varchar(50) COLLATE SSCI NOT NULL,
    TAREA   varchar(20) COLLATE SSCI NOT NULL
);
CREATE UNIQUE INDEX UX_TA_TAREAS ON TA_TAREAS (USUARIO, TAREA);

-- Rows of failed statement scripts.
CREATE TABLE AUX_ERR (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     varchar(100) COLLATE SSCI NULL,
    Fecha       varchar(20)  COLLATE SSCI NULL,
    Error       int          NULL,
    Descripcion varchar(250) COLLATE SSCI NULL,
    Sql         text         COLLATE SSCI NULL,
    PC          varchar(50)  COLLATE SSCI NULL,
    Usuario     varchar(50)  COLLATE SSCI NULL
);

-- Audit rows of actions on documents (and failed logins).
CREATE TABLE V_MV_CPTEACCIONES (
    Id            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            varchar(4)   COLLATE SSCI NULL,
    IdComprobante varchar(13)  COLLATE SSCI NULL,
    IdComplemento int          NULL DEFAULT 0,
    Tipo_accion   varchar(2)   COLLATE SSCI NULL,
    FECHAHORA     varchar(30)  COLLATE SSCI NULL,
    Usuario       varchar(50)  COLLATE SSCI NULL,
    PC            varchar(50)  COLLATE SSCI NULL,
    SYSTEMUSER    varchar(255) COLLATE SSCI NULL,
    Proceso       varchar(255) COLLATE SSCI NULL,
    ProcesoLote   varchar(25)  COLLATE SSCI NULL,
    Cuenta        varchar(15)  COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_CPTEACCIONES_CPTE ON V_MV_CPTEACCIONES (TC, IdComprobante);

-- Business units; codigo is the four-character unit code ("   1").
CREATE TABLE v_ta_unidadNegocio (
    codigo       varchar(4)   COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion  varchar(100) COLLATE SSCI NULL,
    razon_social varchar(100) COLLATE SSCI NULL,
    Cuit         varchar(20)  COLLATE SSCI NULL,
    PDV          varchar(10)  COLLATE SSCI NULL
);

-- Chart of accounts.
CREATE TABLE MA_CUENTAS (
    Codigo         varchar(15)  COLLATE SSCI NOT NULL PRIMARY KEY,
    CodigoOpcional varchar(15)  COLLATE SSCI NULL,
    Descripcion    varchar(100) COLLATE SSCI NULL,
    MedioDePago    varchar(2)   COLLATE SSCI NULL,
    TipoVista      varchar(2)   COLLATE SSCI NULL
);
CREATE INDEX IX_MA_CUENTAS_CodigoOpcional ON MA_CUENTAS (CodigoOpcional);

-- Further confidential objects (see the SS_ views below).
CREATE TABLE MV_ASIENTOS (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    TC               varchar(4)     COLLATE SSCI NULL,
    SUCURSAL         varchar(4)     COLLATE SSCI NULL,
    NUMERO           varchar(8)     COLLATE SSCI NULL,
    LETRA            varchar(1)     COLLATE SSCI NULL,
    CUENTA           varchar(15)    COLLATE SSCI NULL,
    FECHA            datetime       NULL,
    IMPORTE          money          NULL,
    CABIMPORTE       money          NULL,
    FECHASUBDIARIO   datetime       NULL,
    [DEBE-HABER]     varchar(1)     COLLATE SSCI NULL,
    [NUMERO ASIENTO] int            NULL,
    MES_OPERATIVO    int            NULL,
    PERIODO          int            NULL
);
CREATE INDEX IX_MV_ASIENTOS_CPTE ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA);

-- Depots: the depot lookup reads IdDeposito, Descripcion and the business
-- unit (Unidad) each depot belongs to; Codigo is the key the code lookups
-- compare by default.
CREATE TABLE V_TA_DEPOSITO (
    Codigo      varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    IdDeposito  varchar(10)  COLLATE SSCI NULL,
    Descripcion varchar(100) COLLATE SSCI NULL,
    Unidad      varchar(4)   COLLATE SSCI NULL
);
CREATE INDEX IX_V_TA_DEPOSITO_IdDeposito ON V_TA_DEPOSITO (IdDeposito);

CREATE TABLE V_TA_FAMILIAS (
    Codigo      varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE SSCI NULL
);

CREATE TABLE V_TA_CAJAS (
    Codigo      varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE SSCI NULL,
    Cuenta      varchar(15)  COLLATE SSCI NULL
);

CREATE TABLE AC_CUENTASDIARIO (
    Cuenta varchar(15) COLLATE SSCI NOT NULL,
    Fecha  datetime    NOT NULL,
    Debe   money       NULL DEFAULT 0,
    Haber  money       NULL DEFAULT 0
);
CREATE INDEX IX_AC_CUENTASDIARIO ON AC_CUENTASDIARIO (Cuenta, Fecha);

CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Cuenta varchar(15) COLLATE SSCI NOT NULL,
    CCosto varchar(10) COLLATE SSCI NOT NULL,
    Fecha  datetime    NOT NULL,
    Debe   money       NULL DEFAULT 0,
    Haber  money       NULL DEFAULT 0
);
CREATE INDEX IX_AC_CUENTASDIARIO_CCOSTO ON AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha);

-- Confidentiality synonyms: what non-administrators read in place of the
-- objects above. Here they show the whole object.
CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;

-- Codes pending transmission to the scanners, one zone file per zone.
-- Id identifies the rows one export run has read.
CREATE TABLE mv_transmisionescodigos (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Zona      varchar(50) COLLATE SSCI NULL,
    Codigo    varchar(50) COLLATE SSCI NULL,
    fechahora datetime    NULL,
    procesado int         NOT NULL DEFAULT 0
);
CREATE INDEX IX_mv_transmisionescodigos_pend ON mv_transmisionescodigos (procesado, Zona, fechahora);

-- Cattle lots (tropas) and their records. The lookup statements join these
-- objects with unqualified column names (OrdenPlanilla, IdComprobante,
-- Congelado, ...), so each such name lives in exactly one object of a join.

-- One row per lot and slaughter sheet.
CREATE TABLE V_MV_TROPA (
    IdTropa             int          NOT NULL,
    idPlanillaMatanza   int          NOT NULL,
    FechaDte            datetime     NULL,
    FechaHoraFinRomaneo datetime     NULL,
    Productor           varchar(100) COLLATE SSCI NULL,
    Cabezas             int          NULL
);
CREATE INDEX IX_V_MV_TROPA ON V_MV_TROPA (IdTropa, idPlanillaMatanza);

-- Slaughter records: one row per animal of a sheet.
CREATE TABLE V_MV_TROPA_ROMANEO (
    id            int            NOT NULL,
    idTropa       int            NULL,
    idPlanilla    int            NULL,
    Orden         int            NULL,
    OrdenPlanilla int            NULL,
    Secuencia     int            NULL,
    KGD           decimal(18,4)  NULL,
    KGI           decimal(18,4)  NULL,
    categoria     varchar(20)    COLLATE SSCI NULL,
    dientes       varchar(10)    COLLATE SSCI NULL,
    Congelado     bit            NULL DEFAULT 0,
    IdComprobante varchar(13)    COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_TROPA_ROMANEO_id ON V_MV_TROPA_ROMANEO (id);
-- The scanner window tests each record with a trimmed text comparison of its id.
CREATE INDEX IX_V_MV_TROPA_ROMANEO_idtexto ON V_MV_TROPA_ROMANEO (LTRIM(RTRIM(id)) COLLATE SSCI);
CREATE INDEX IX_V_MV_TROPA_ROMANEO_tropa ON V_MV_TROPA_ROMANEO (idTropa, idPlanilla, Secuencia);

-- Stock of half carcasses by side (lado) with the delivery note that took them.
CREATE TABLE V_MV_TROPA_STOCK (
    idTropa    int         NOT NULL,
    idPlanilla int         NOT NULL,
    secuencia  int         NOT NULL,
    lado       varchar(1)  COLLATE SSCI NOT NULL,
    nroRemito  varchar(13) COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_TROPA_STOCK ON V_MV_TROPA_STOCK (idTropa, idPlanilla, secuencia, lado);

-- Quartering records.
CREATE TABLE V_MV_TROPA_CUARTEODESP (
    id            int           NOT NULL,
    idTropa       int           NULL,
    idPlanilla    int           NULL,
    Orden         int           NULL,
    OrdenPlanilla int           NULL,
    Secuencia     int           NULL,
    IdArticulo    varchar(20)   COLLATE SSCI NULL,
    kg            decimal(18,4) NULL,
    IdComprobante varchar(13)   COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_TROPA_CUARTEODESP_id ON V_MV_TROPA_CUARTEODESP (id);
-- The scanner window tests each record with a trimmed text comparison of its id.
CREATE INDEX IX_V_MV_TROPA_CUARTEODESP_idtexto ON V_MV_TROPA_CUARTEODESP (LTRIM(RTRIM(id)) COLLATE SSCI);

-- Packing records.
CREATE TABLE V_MV_TROPA_EMPAQUE (
    ID               int           NOT NULL,
    idTropa          int           NULL,
    idPlanilla       int           NULL,
    Orden            int           NULL,
    Secuencia        int           NULL,
    IdArticulo       varchar(20)   COLLATE SSCI NULL,
    kg               decimal(18,4) NULL,
    Congelado        bit           NULL DEFAULT 0,
    bultos           int           NULL,
    FechaAlta        datetime      NULL,
    FechaElaboracion datetime      NULL,
    IdPreparacion    int           NULL,
    IdComprobante    varchar(13)   COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_TROPA_EMPAQUE_id ON V_MV_TROPA_EMPAQUE (ID);
-- The scanner window tests each record with a trimmed text comparison of its id.
CREATE INDEX IX_V_MV_TROPA_EMPAQUE_idtexto ON V_MV_TROPA_EMPAQUE (LTRIM(RTRIM(ID)) COLLATE SSCI);

-- Offal records.
CREATE TABLE V_MV_TROPA_MENUDENCIAS (
    ID               int           NOT NULL,
    idTropa          int           NULL,
    idPlanilla       int           NULL,
    Orden            int           NULL,
    Secuencia        int           NULL,
    IdArticulo       varchar(20)   COLLATE SSCI NULL,
    kg               decimal(18,4) NULL,
    bultos           int           NULL,
    FechaAlta        datetime      NULL,
    FechaElaboracion datetime      NULL,
    IdPreparacion    int           NULL,
    IdComprobante    varchar(13)   COLLATE SSCI NULL
);
CREATE INDEX IX_V_MV_TROPA_MENUDENCIAS_id ON V_MV_TROPA_MENUDENCIAS (ID);
-- The scanner window tests each record with a trimmed text comparison of its id.
CREATE INDEX IX_V_MV_TROPA_MENUDENCIAS_idtexto ON V_MV_TROPA_MENUDENCIAS (LTRIM(RTRIM(ID)) COLLATE SSCI);

-- Articles (cuts and offal) named by the quartering, packing and offal records.
CREATE TABLE V_MA_ARTICULOS (
    IDARTICULO  varchar(20)  COLLATE SSCI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(100) COLLATE SSCI NULL,
    UNIDAD      varchar(5)   COLLATE SSCI NULL,
    SUSPENDIDO  bit          NOT NULL DEFAULT 0
);
