-- Tables the lookup dialogs read: the views their default masks and
-- built-in column lists name (articles, customers, suppliers, contacts,
-- technicians, maintenance kinds, tasks, units, states), the positions and
-- cost centres the tree window checks codes against, and the missing-stock
-- reports of the list window.

-- The family tree reads the families by IdFamilia.
ALTER TABLE V_TA_FAMILIAS ADD COLUMN IdFamilia varchar(10) COLLATE SSCI NULL;
CREATE INDEX IX_V_TA_FAMILIAS_IdFamilia ON V_TA_FAMILIAS (IdFamilia);

-- Articles with their stock level, reorder point and price lists.
CREATE TABLE VT_MA_ARTICULOS (
    IDARTICULO  varchar(20)  COLLATE SSCI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(100) COLLATE SSCI NULL,
    UNIDAD      varchar(5)   COLLATE SSCI NULL,
    SUSPENDIDO  bit          NOT NULL DEFAULT 0,
    PUNTOPEDIDO money        NULL,
    Stock       money        NULL,
    PRECIO1     money        NULL,
    PRECIO2     money        NULL,
    FechaAlta   datetime     NULL
);
CREATE INDEX IX_VT_MA_ARTICULOS_DESCRIPCION ON VT_MA_ARTICULOS (DESCRIPCION);

CREATE TABLE VT_CLIENTES (
    CODIGO       varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL varchar(100) COLLATE SSCI NULL,
    CONTACTO     varchar(60)  COLLATE SSCI NULL,
    Dada_De_Baja bit          NOT NULL DEFAULT 0
);
CREATE INDEX IX_VT_CLIENTES_RAZON_SOCIAL ON VT_CLIENTES (RAZON_SOCIAL);

CREATE TABLE VT_PROVEEDORES (
    CODIGO       varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL varchar(100) COLLATE SSCI NULL,
    Dada_De_Baja bit          NOT NULL DEFAULT 0
);
CREATE INDEX IX_VT_PROVEEDORES_RAZON_SOCIAL ON VT_PROVEEDORES (RAZON_SOCIAL);

CREATE TABLE MA_POSICIONES (
    IDPOSICION  varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE SSCI NULL
);

-- Cost centres.
CREATE TABLE TA_CCOSTO (
    CODIGO      varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE SSCI NULL
);

-- Articles reported as missing stock from an article lookup (F12).
CREATE TABLE V_MV_FALTANTES (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora   datetime     NULL,
    IdArticulo  varchar(25)  COLLATE SSCI NULL,
    Descripcion varchar(100) COLLATE SSCI NULL,
    Usuario     varchar(50)  COLLATE SSCI NULL
);

-- Views of the default masks and of the built-in column lists.
CREATE TABLE MA_CONTACTOS (
    Codigo            varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Nombre_y_Apellido varchar(100) COLLATE SSCI NULL,
    Domicilio         varchar(100) COLLATE SSCI NULL,
    Localidad         varchar(60)  COLLATE SSCI NULL,
    Telefono          varchar(30)  COLLATE SSCI NULL
);

CREATE TABLE V_TA_TECNICOS (
    IDTECNICO varchar(10) COLLATE SSCI NOT NULL PRIMARY KEY,
    NOMBRE    varchar(60) COLLATE SSCI NULL
);

CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO      varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(100) COLLATE SSCI NULL
);

CREATE TABLE V_TA_Tareas (
    IdTarea     varchar(20)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(100) COLLATE SSCI NULL
);

-- Units of measure.
CREATE TABLE V_TA_Unidad (
    IdUnidad    varchar(5)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion varchar(60) COLLATE SSCI NULL
);

-- States a record can be in, by kind of record (Tipo).
CREATE TABLE V_TA_STATUS (
    CodigoEstado varchar(10)  COLLATE SSCI NOT NULL PRIMARY KEY,
    Descripcion  varchar(100) COLLATE SSCI NULL,
    Tipo         varchar(10)  COLLATE SSCI NULL
);
